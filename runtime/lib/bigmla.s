; _bigmla(d, n, m, carry): multiply-add over a big number of n 16-bit limbs,
; each held in a long, least significant first: d[i] * m + carry leaves its
; low 16 bits in d[i] and the rest as the next carry; m below 65536, carry
; below 65536 * 2. Returns the last carry. (strtod's inner loop: the
; 68000's MULU in place of a 32-bit multiplication routine.)
	.text
	.globl	__bigmla
__bigmla:
	move.l	d3,a1
	move.l	4(a7),a0
	move.l	8(a7),d1
	move.w	14(a7),d3
	move.l	16(a7),d0
	subq.w	#1,d1
	bmi	2f
1:	move.w	2(a0),d2
	mulu	d3,d2
	add.l	d0,d2
	moveq	#0,d0
	move.w	d2,d0
	move.l	d0,(a0)+
	clr.w	d2
	swap	d2
	move.l	d2,d0
	dbra	d1,1b
2:	move.l	a1,d3
	rts
