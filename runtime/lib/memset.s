; void *memset(void *d, int c, size_t n): n bytes of (unsigned char)c from
; d; returns d. From 16 bytes on, the address is made even and the bytes
; go four at a time, 32 to a pass.
	.text
	.globl	_memset
_memset:
	move.l	4(a7),a0
	move.l	8(a7),d0
	move.l	12(a7),d1
	cmp.l	#16,d1
	bcs	bytes
	move.l	a0,d2
	btst	#0,d2
	beq	aligned
	move.b	d0,(a0)+
	subq.l	#1,d1
aligned:	and.w	#$FF,d0			; c in all four bytes
	move.w	d0,d2
	lsl.w	#8,d2
	or.w	d2,d0
	move.w	d0,d2
	swap	d0
	move.w	d2,d0
	move.l	d1,d2
	lsr.l	#5,d2
	beq	tail
blocks:	move.l	d0,(a0)+
	move.l	d0,(a0)+
	move.l	d0,(a0)+
	move.l	d0,(a0)+
	move.l	d0,(a0)+
	move.l	d0,(a0)+
	move.l	d0,(a0)+
	move.l	d0,(a0)+
	subq.l	#1,d2
	bne	blocks
tail:	move.w	d1,d2			; whole longs left: (n & 31) / 4
	and.w	#31,d2
	lsr.w	#2,d2
	beq	last
longs:	move.l	d0,(a0)+
	subq.w	#1,d2
	bne	longs
last:	and.l	#3,d1
bytes:	tst.l	d1
	beq	done
1:	move.b	d0,(a0)+
	subq.l	#1,d1
	bne	1b
done:	move.l	4(a7),d0
	rts
