; void *memcpy(void *d, const void *s, size_t n): copies n bytes; returns
; d. When the two addresses have the same parity (from 16 bytes on) one
; byte evens them and the rest goes four bytes at a time, 32 to a pass;
; otherwise bytes go four to a pass.
	.text
	.globl	_memcpy
_memcpy:
	move.l	4(a7),a1
	move.l	8(a7),a0
	move.l	12(a7),d1
	cmp.l	#16,d1
	bcs	bytes
	move.l	a0,d0
	move.l	a1,d2
	eor.w	d2,d0
	btst	#0,d0
	bne	mixed
	btst	#0,d2
	beq	aligned
	move.b	(a0)+,(a1)+
	subq.l	#1,d1
aligned:	move.l	d1,d2
	lsr.l	#5,d2
	beq	tail
blocks:	move.l	(a0)+,(a1)+
	move.l	(a0)+,(a1)+
	move.l	(a0)+,(a1)+
	move.l	(a0)+,(a1)+
	move.l	(a0)+,(a1)+
	move.l	(a0)+,(a1)+
	move.l	(a0)+,(a1)+
	move.l	(a0)+,(a1)+
	subq.l	#1,d2
	bne	blocks
tail:	move.w	d1,d2			; whole longs left: (n & 31) / 4
	and.w	#31,d2
	lsr.w	#2,d2
	beq	last
longs:	move.l	(a0)+,(a1)+
	subq.w	#1,d2
	bne	longs
last:	and.l	#3,d1
	bra	bytes
mixed:	move.l	d1,d2			; different parity: four bytes a pass
	lsr.l	#2,d2
quads:	move.b	(a0)+,(a1)+
	move.b	(a0)+,(a1)+
	move.b	(a0)+,(a1)+
	move.b	(a0)+,(a1)+
	subq.l	#1,d2
	bne	quads
	and.l	#3,d1
bytes:	tst.l	d1
	beq	done
1:	move.b	(a0)+,(a1)+
	subq.l	#1,d1
	bne	1b
done:	move.l	4(a7),d0
	rts
