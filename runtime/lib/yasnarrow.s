; .Yasnarrow: the common body of the assignment operators that add,
; subtract, multiply or divide a floating variable by a wider floating value
; (.Yassfadddf, .Yasdfaddlf, ...): C works in the wider type and rounds the
; result once to the variable's type. Those jump here with A1 addressing
; their table: the routine widening the variable's type to the right
; operand's, the operation, the routine narrowing back, then two words, the
; variable's size (4 or 8) and the right operand's (8 or 12).
; The caller's stack: 4(a7) the variable's address, 8(a7) the right
; operand; all removed here. The new value is stored and returned in D0
; (a float) or D0:D1 (a double).
	.text
	.globl	.Yasnarrow
.Yasnarrow:
	movem.l	a2-a3,-(a7)		; arguments now at 12(a7)
	move.l	a1,a3			; A3: the table
	move.l	12(a7),a2		; A2: the variable
	move.w	14(a3),d0		; a copy of the right operand
	lea	16(a7,d0.w),a0
1:	move.l	-(a0),-(a7)
	subq.w	#4,d0
	bne	1b
	move.w	12(a3),d0		; the variable's value
	lea	0(a2,d0.w),a0
2:	move.l	-(a0),-(a7)
	subq.w	#4,d0
	bne	2b
	move.l	(a3),a0
	jsr	(a0)			; widened: the left operand
	bsr	push
	move.l	4(a3),a0
	jsr	(a0)			; the operation
	bsr	push
	move.l	8(a3),a0
	jsr	(a0)			; rounded to the variable's type
	move.l	d0,(a2)
	cmp.w	#4,12(a3)
	beq	7f
	move.l	d1,4(a2)
7:	moveq	#0,d2
	move.w	14(a3),d2		; bytes of the right operand
	movem.l	(a7)+,a2-a3
	move.l	(a7)+,a1
	addq.l	#4,a7
	add.l	d2,a7
	jmp	(a1)

; Pushes the value in D0:D1 (a double) or D0:D1:D2 (a long double), as wide
; as the right operand, below the return address.
push:	move.l	(a7)+,a0
	cmp.w	#8,14(a3)
	beq	1f
	movem.l	d0-d2,-(a7)
	jmp	(a0)
1:	movem.l	d0-d1,-(a7)
	jmp	(a0)
