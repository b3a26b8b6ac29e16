; .Yasfop: the common body of the assignment operators that multiply or
; divide an integer variable or bit-field by a floating value (.Yasmulsf,
; .Yasdivsf, .Yasmuldf, ...). Those jump here with A1 addressing their
; table: the routines converting long and unsigned long to the floating
; type, the operation, the routines converting back to long and unsigned
; long, then a word with the floating operand's size (4, 8 or 12).
; The caller's stack: 4(a7) the destination's address, 8(a7) the
; descriptor word, 10(a7) the floating right operand; all removed here.
; The descriptor: $8000 for an unsigned destination, plus for a plain
; variable its size * 2048, for a bit-field width * 256 + (32 - bit offset
; - width) with the address of its 32-bit unit (the low byte counts the
; bits above the field, as for .Ybfasop, so a plain variable's descriptor
; reads as a field at the top of a unit at its address: the same bits; only
; the width of the memory access differs). The destination becomes
; (its value converted to the floating type) op right, converted back and
; cut to its width; D0 gets the new value, sign- or zero-extended.
	.text
	.globl	.Yasfop
.Yasfop:
	movem.l	d3-d7/a2-a3,-(a7)	; arguments now at 32(a7)
	move.l	a1,a3			; A3: the table
	move.l	32(a7),a2		; A2: the destination
	move.w	36(a7),d3		; D3: the descriptor
	move.w	d3,d0
	and.w	#$7FFF,d0
	moveq	#0,d6			; D6: 32 - width, D5: bits above the field
	moveq	#0,d5
	cmp.w	#2048,d0
	beq	byte
	cmp.w	#4096,d0
	beq	word
	cmp.w	#8192,d0
	beq	long
	move.b	d3,d5
	move.w	d3,d6
	lsr.w	#8,d6
	and.w	#$7F,d6
	neg.w	d6
	add.w	#32,d6
	move.l	(a2),d0			; the field, from its unit
	lsl.l	d5,d0
	bra	extend
byte:	move.b	(a2),d0
	moveq	#24,d6
	lsl.l	d6,d0
	bra	extend
word:	move.w	(a2),d0
	swap	d0
	moveq	#16,d6
	bra	extend
long:	move.l	(a2),d0
extend:	bsr	shift
	move.l	d0,-(a7)		; converted to the floating type
	move.l	(a3),a0
	tst.w	d3
	bpl	1f
	move.l	4(a3),a0
1:	jsr	(a0)
	move.w	20(a3),d4		; D4: the floating size
	lea	38(a7,d4.w),a0		; past the right operand
	move.w	d4,d7
2:	move.l	-(a0),-(a7)		; right
	subq.w	#4,d7
	bne	2b
	bsr	push			; left: the converted value
	move.l	8(a3),a0
	jsr	(a0)			; the operation
	bsr	push
	move.l	12(a3),a0
	tst.w	d3
	bpl	3f
	move.l	16(a3),a0
3:	jsr	(a0)			; back to long or unsigned long
	move.w	d3,d1
	and.w	#$7FFF,d1
	cmp.w	#2048,d1
	beq	sbyte
	cmp.w	#4096,d1
	beq	sword
	cmp.w	#8192,d1
	beq	slong
	moveq	#-1,d2			; the field's mask
	lsl.l	d6,d2
	lsr.l	d5,d2
	lsl.l	d6,d0
	lsr.l	d5,d0
	and.l	d2,d0
	not.l	d2
	move.l	(a2),d1
	and.l	d2,d1
	or.l	d0,d1
	move.l	d1,(a2)
	move.l	d1,d0			; the new value as read back
	lsl.l	d5,d0
	bra	4f
sbyte:	move.b	d0,(a2)
	moveq	#24,d1
	lsl.l	d1,d0
	bra	4f
sword:	move.w	d0,(a2)
	swap	d0
	clr.w	d0
	bra	4f
slong:	move.l	d0,(a2)
4:	bsr	shift
	moveq	#6,d1
	add.w	d4,d1			; bytes of arguments
	movem.l	(a7)+,d3-d7/a2-a3
	move.l	(a7)+,a1
	add.l	d1,a7
	jmp	(a1)

; D0 = D0 shifted right by D6, arithmetically for a signed destination
; (D3 positive), else logically.
shift:	tst.w	d3
	bmi	1f
	asr.l	d6,d0
	rts
1:	lsr.l	d6,d0
	rts

; Pushes the floating value in D0 (D0:D1, D0:D1:D2) of D4 bytes below the
; return address.
push:	move.l	(a7)+,a0
	cmp.w	#8,d4
	bhi	1f
	beq	2f
	move.l	d0,-(a7)
	jmp	(a0)
2:	movem.l	d0-d1,-(a7)
	jmp	(a0)
1:	movem.l	d0-d2,-(a7)
	jmp	(a0)
