; .Ybfasop(unit address, descriptor, routine, right): an assignment operator
; on a bit-field. The field is taken from the 32-bit unit, the routine
; (.Xlmul, .Xldiv, ... with the usual (left, right) arguments) combines it
; with the right operand, and the result goes back into the field; D0 gets
; the field's new value, sign- or zero-extended. The descriptor word is
; width * 256 + (32 - bit offset - width), plus $8000 for an unsigned field.
; Stack: 4(a7) unit address, 8(a7) descriptor (word), 10(a7) routine,
; 14(a7) right operand; all 14 bytes are removed here.
	.text
	.globl	.Ybfasop
.Ybfasop:
	movem.l	d3-d5,-(a7)		; arguments now 12 bytes further
	move.l	16(a7),a0
	move.l	(a0),d3			; D3: the unit
	move.w	20(a7),d4		; D4: the descriptor
	moveq	#0,d5
	move.b	d4,d5			; D5: bits above the field
	bsr	width
	move.l	d3,d0
	lsl.l	d5,d0
	tst.w	d4
	bmi	1f
	asr.l	d1,d0			; a signed field
	bra	2f
1:	lsr.l	d1,d0			; an unsigned field
2:	move.l	26(a7),-(a7)		; right operand
	move.l	d0,-(a7)		; the field as left operand
	move.l	30(a7),a1
	jsr	(a1)
	bsr	width
	moveq	#-1,d2
	lsl.l	d1,d2
	lsr.l	d5,d2			; the field's mask
	lsl.l	d1,d0
	lsr.l	d5,d0			; the result at the field's place
	and.l	d2,d0
	not.l	d2
	and.l	d2,d3
	or.l	d0,d3
	move.l	16(a7),a0
	move.l	d3,(a0)
	move.l	d3,d0			; the new value as read back
	lsl.l	d5,d0
	tst.w	d4
	bmi	3f
	asr.l	d1,d0
	bra	4f
3:	lsr.l	d1,d0
4:	movem.l	(a7)+,d3-d5
	move.l	(a7)+,a0
	lea	14(a7),a7
	jmp	(a0)

; D1 = 32 - the width in the descriptor D4.
width:	move.w	d4,d1
	lsr.w	#8,d1
	and.l	#$7F,d1
	neg.l	d1
	add.l	#32,d1
	rts
