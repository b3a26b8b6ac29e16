; _allocmem(size): a new zeroed area of at least size bytes from QDOS
; (MT.ALCHP), or 0 when there is none. _freemem(area) gives it back.
; Whether QDOS puts a header at the start of an area is not certain, so the
; first 16 bytes of every area are left alone; this is the only place that
; knows it. Registers are saved without movem's -(a7) and (a7)+ forms,
; which ColdFire lacks: the start-up module calls _allocmem on every target.
	.text
	.globl	__allocmem
	.globl	__freemem
__allocmem:
	lea	-12(a7),a7
	movem.l	d3/a2-a3,(a7)
	move.l	16(a7),d1
	cmp.l	#$7FFFFFEF,d1
	bhi	fail
	add.l	#16,d1
	moveq	#-1,d2
	moveq	#MT_ALCHP,d0
	trap	#1
	tst.l	d0
	bne	fail
	lea	16(a0),a0
	move.l	a0,d0
	bra	out
fail:	moveq	#0,d0
out:	movem.l	(a7),d3/a2-a3
	lea	12(a7),a7
	rts

__freemem:
	lea	-12(a7),a7
	movem.l	d3/a2-a3,(a7)
	move.l	16(a7),d0
	beq	1f
	move.l	d0,a0
	lea	-16(a0),a0
	moveq	#MT_RECHP,d0
	trap	#1
1:	movem.l	(a7),d3/a2-a3
	lea	12(a7),a7
	rts
