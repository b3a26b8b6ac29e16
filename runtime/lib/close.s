; _close(fd): frees descriptor fd. Channels that the job was given
; (descriptors 0 to 2) stay open for their owner; others are closed.
NFILES = 32
	.text
	.globl	__close
__close:
	movem.l	d3/a2-a3,-(a7)
	move.l	16(a7),d0
	cmp.l	#NFILES,d0
	bcc	bad
	lsl.l	#2,d0
	lea	__chans,a1
	add.l	d0,a1
	move.l	(a1),a0
	cmp.l	#-1,a0
	beq	bad
	move.l	#-1,(a1)
	cmp.l	#12,d0
	bcs	given
	moveq	#IO_CLOSE,d0
	trap	#2
	bra	out
given:	moveq	#0,d0
	bra	out
bad:	moveq	#ERR_NO,d0
out:	movem.l	(a7)+,d3/a2-a3
	rts
