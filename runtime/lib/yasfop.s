; .Yasfop: the common body of the assignment operators that add, subtract,
; multiply or divide an integer variable or bit-field by a floating value (.Yasmulsf,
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
; reads as a field at the top of a unit at its address). Only the byte or
; word at the address is read and written when the field lies in it. The destination becomes
; (its value converted to the floating type) op right, converted back and
; cut to its width; D0 gets the new value, sign- or zero-extended.
	.text
	.globl	.Yasfop
.Yasfop:
	movem.l	d3-d7/a2-a3,-(a7)	; arguments now at 32(a7)
	move.l	a1,a3			; A3: the table
	move.l	32(a7),a2		; A2: the destination
	move.w	36(a7),d3		; D3: the descriptor
	moveq	#0,d5			; D5: bits above the field
	move.b	d3,d5
	move.w	d3,d6			; D6: 32 - width
	lsr.w	#8,d6
	and.l	#$7F,d6
	neg.l	d6
	add.l	#32,d6
	bsr	access
	bmi	1f
	beq	2f
	moveq	#0,d7			; D7: the unit, from the byte
	move.b	(a2),d7
	moveq	#24,d0
	lsl.l	d0,d7
	bra	3f
2:	moveq	#0,d7			; the word
	move.w	(a2),d7
	swap	d7
	bra	3f
1:	move.l	(a2),d7			; the long word
3:	move.l	d7,d0			; the field
	lsl.l	d5,d0
	bsr	shift
	move.l	d0,-(a7)		; converted to the floating type
	move.l	(a3),a0
	tst.w	d3
	bpl	1f
	move.l	4(a3),a0
1:	jsr	(a0)
	move.w	20(a3),d4
	lea	38(a7,d4.w),a0		; past the right operand
2:	move.l	-(a0),-(a7)		; right
	subq.w	#4,d4
	bne	2b
	move.w	20(a3),d4		; D4: the floating size
	bsr	push			; left: the converted value
	move.l	8(a3),a0
	jsr	(a0)			; the operation
	bsr	push
	move.l	12(a3),a0
	tst.w	d3
	bpl	3f
	move.l	16(a3),a0
3:	jsr	(a0)			; back to long or unsigned long
	moveq	#-1,d2			; the field's mask
	lsl.l	d6,d2
	lsr.l	d5,d2
	lsl.l	d6,d0
	lsr.l	d5,d0
	and.l	d2,d0
	not.l	d2
	and.l	d2,d7
	or.l	d0,d7
	bsr	access
	bmi	1f
	beq	2f
	move.l	d7,d0
	moveq	#24,d1
	lsr.l	d1,d0
	move.b	d0,(a2)
	bra	3f
2:	move.l	d7,d0
	swap	d0
	move.w	d0,(a2)
	bra	3f
1:	move.l	d7,(a2)
3:	move.l	d7,d0			; the new value as read back
	lsl.l	d5,d0
	bsr	shift
	moveq	#6,d1
	add.w	d4,d1			; bytes of arguments
	movem.l	(a7)+,d3-d7/a2-a3
	move.l	(a7)+,a1
	add.l	d1,a7
	jmp	(a1)

; The access the field needs, with D5 bits above it and D6 = 32 - its
; width: negative for the long word at the address, zero when the field
; lies in its first word, positive when in its first byte (then only that
; byte or word is read and written: a plain char or short variable, or a
; field the compiler has narrowed to a byte, need not lie at an even
; address or before two more bytes).
access:	moveq	#32,d0
	sub.l	d6,d0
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
