; _lseek(fd, offset, whence): moves the file position (whence 0 from the
; start, 1 from the current position, 2 from the end). QDOS keeps positions
; inside the file. Returns the new position or a negative QDOS error.
NFILES = 32
	.text
	.globl	__lseek
__lseek:
	movem.l	d3/a2-a3,-(a7)		; arguments at 16(a7)
	move.l	16(a7),d0
	cmp.l	#NFILES,d0
	bcc	bad
	lsl.l	#2,d0
	lea	__chans,a0
	move.l	0(a0,d0.l),a0
	cmp.l	#-1,a0
	beq	bad
	move.l	24(a7),d2
	beq	abs
	cmp.l	#1,d2
	beq	rel
	cmp.l	#2,d2
	bne	badarg
	move.l	#$7FFFFFFF,d1		; from the end: go there first
	moveq	#-1,d3
	moveq	#FS_POSAB,d0
	trap	#3
	tst.l	d0
	beq	1f
	cmp.l	#ERR_EF,d0
	bne	out
1:	move.l	16(a7),d0
	lsl.l	#2,d0
	lea	__chans,a0
	move.l	0(a0,d0.l),a0
rel:	moveq	#FS_POSRE,d0
	bra	go
abs:	moveq	#FS_POSAB,d0
go:	move.l	20(a7),d1
	moveq	#-1,d3
	trap	#3
	tst.l	d0
	beq	pos
	cmp.l	#ERR_EF,d0		; stopped at an end of the file
	bne	out
pos:	move.l	d1,d0
	bra	out
badarg:	moveq	#ERR_BP,d0
	bra	out
bad:	moveq	#ERR_NO,d0
out:	movem.l	(a7)+,d3/a2-a3
	rts
