; _rename(from, to): renames the file named by the C string from to the
; name to: opens it, renames it through its channel (FS.RENAM) and closes
; it. Returns 0 or a negative QDOS error.
	.text
	.globl	__rename
__rename:
	movem.l	d3-d4/a2-a3,-(a7)
	lea	-260(a7),a7		; arguments at 280(a7): the QDOS name
	move.l	280(a7),a0
	bsr	qname
	bne	out
	move.l	a7,a0
	moveq	#-1,d1
	moveq	#0,d3			; old exclusive
	moveq	#IO_OPEN,d0
	trap	#2
	tst.l	d0
	bne	out
	move.l	a0,a3			; A3: the channel
	move.l	284(a7),a0
	bsr	qname
	bne	close
	move.l	a7,a1
	move.l	a3,a0
	moveq	#-1,d3
	moveq	#FS_RENAM,d0
	trap	#3
close:	move.l	d0,d4
	move.l	a3,a0
	moveq	#IO_CLOSE,d0
	trap	#2
	move.l	d4,d0
out:	lea	260(a7),a7
	movem.l	(a7)+,d3-d4/a2-a3
	rts

; The C string at A0 as a QDOS string at 4(a7) (the caller's 0(a7));
; D0 0, or ERR.BN (flags set) when longer than 256 characters.
qname:	lea	6(a7),a1
	moveq	#0,d0
1:	move.b	(a0)+,d1
	beq	2f
	cmp.w	#256,d0
	bcc	3f
	move.b	d1,(a1)+
	addq.w	#1,d0
	bra	1b
2:	move.w	d0,4(a7)
	moveq	#0,d0
	rts
3:	moveq	#ERR_BN,d0
	rts
