; _iscon(fd): 1 when descriptor fd is a console channel, else 0 (also for a
; descriptor not open). A console is not positionable (FS.POSRE refused)
; but answers IO.PEND; a file is positionable, and an output-only channel
; refuses IO.PEND with ERR.BP.
NFILES = 32
	.text
	.globl	__iscon
__iscon:
	movem.l	d3/a2-a3,-(a7)		; arguments at 16(a7)
	move.l	16(a7),d0
	cmp.l	#NFILES,d0
	bcc	no
	lsl.l	#2,d0
	lea	__chans,a0
	move.l	0(a0,d0.l),a0
	cmp.l	#-1,a0
	beq	no
	move.l	a0,a2
	moveq	#0,d1
	moveq	#0,d3
	moveq	#FS_POSRE,d0
	trap	#3
	tst.l	d0
	beq	no
	cmp.l	#ERR_EF,d0
	beq	no
	move.l	a2,a0
	moveq	#0,d3
	moveq	#IO_PEND,d0
	trap	#3
	cmp.l	#ERR_BP,d0
	beq	no
	moveq	#1,d0
	bra	out
no:	moveq	#0,d0
out:	movem.l	(a7)+,d3/a2-a3
	rts
