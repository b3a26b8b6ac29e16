; _read(fd, buf, n): reads at most n bytes (and at most 32767) from
; descriptor fd. Descriptor 0 is read a line at a time (IO.FLINE), others with
; IO.FSTRG. Returns the count, 0 at end of file, or a negative QDOS error.
; _readln(fd, buf, n) reads a line at a time whatever the descriptor (for a
; console, whose line IO.FSTRG would not end).
NFILES = 32
	.text
	.globl	__read
	.globl	__readln
__readln:
	movem.l	d3/a2-a3,-(a7)		; arguments at 16(a7)
	move.w	#IO_FLINE,a2		; A2: the trap key
	bra	1f
__read:
	movem.l	d3/a2-a3,-(a7)
	move.w	#IO_FSTRG,a2
	tst.l	16(a7)
	bne	1f
	move.w	#IO_FLINE,a2
1:	move.l	16(a7),d0
	cmp.l	#NFILES,d0
	bcc	bad
	lsl.l	#2,d0
	lea	__chans,a0
	move.l	0(a0,d0.l),a0
	cmp.l	#-1,a0
	beq	bad
	move.l	24(a7),d2
	ble	none
	cmp.l	#32767,d2
	bls	2f
	move.l	#32767,d2
2:	move.l	20(a7),a1
	moveq	#0,d1
	moveq	#-1,d3
	move.l	a2,d0
	trap	#3
	ext.l	d1
	bne	count			; data, even with end of file or buffer full
	cmp.l	#ERR_EF,d0
	beq	none
	bra	out
count:	move.l	d1,d0
	bra	out
none:	moveq	#0,d0
	bra	out
bad:	moveq	#ERR_NO,d0
out:	movem.l	(a7)+,d3/a2-a3
	rts
