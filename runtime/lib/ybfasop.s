; .Ybfasop(unit address, descriptor, routine, right): an assignment operator
; on a bit-field. The field is taken from the 32-bit unit, the routine
; (.Xlmul, .Xldiv, ... with the usual (left, right) arguments) combines it
; with the right operand, and the result goes back into the field; D0 gets
; the field's new value, sign- or zero-extended. The descriptor word is
; width * 256 + (32 - bit offset - width), plus $8000 for an unsigned field.
; A field that lies in the first byte or word of its unit is read and
; written as that byte or word alone, so the same routine serves a plain
; char or short variable (a field of 8 or 16 bits at the top of a unit at
; its address) and a field the compiler has narrowed to one byte, whose
; address need not be even.
; Stack: 4(a7) unit address, 8(a7) descriptor (word), 10(a7) routine,
; 14(a7) right operand; all 14 bytes are removed here.
	.text
	.globl	.Ybfasop
.Ybfasop:
	movem.l	d3-d5,-(a7)		; arguments now 12 bytes further
	move.l	16(a7),a0
	move.w	20(a7),d4		; D4: the descriptor
	moveq	#0,d5
	move.b	d4,d5			; D5: bits above the field
	bsr	access
	bmi	5f
	beq	6f
	moveq	#0,d3			; a byte: at the top of D3
	move.b	(a0),d3
	moveq	#24,d0
	lsl.l	d0,d3
	bra	7f
6:	moveq	#0,d3			; a word
	move.w	(a0),d3
	swap	d3
	bra	7f
5:	move.l	(a0),d3			; D3: the unit
7:	bsr	width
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
	bsr	access
	bmi	5f
	beq	6f
	move.l	d3,d0
	moveq	#24,d1
	lsr.l	d1,d0
	move.b	d0,(a0)
	bra	7f
6:	move.l	d3,d0
	swap	d0
	move.w	d0,(a0)
	bra	7f
5:	move.l	d3,(a0)
7:	bsr	width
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

; The access the descriptor D4 (D5 bits above the field) needs: negative
; for the whole unit, zero when the field lies in its first word, positive
; when in its first byte.
access:	move.l	d4,d0
	lsr.l	#8,d0
	and.l	#$7F,d0
	add.l	d5,d0			; bits above the field and its own
	subq.l	#8,d0
	ble	2f
	subq.l	#8,d0
	ble	1f
	moveq	#-1,d0
	rts
1:	moveq	#0,d0
	rts
2:	moveq	#1,d0
	rts
