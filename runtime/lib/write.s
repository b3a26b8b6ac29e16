; _write(fd, buf, n): writes n bytes to descriptor fd (IO.SSTRG, at most
; 32767 bytes a call). Returns the count written, or the negative QDOS error
; when nothing could be written.
NFILES = 32
	.text
	.globl	__write
__write:
	movem.l	d3/d4/a2-a4,-(a7)	; arguments at 24(a7)
	move.l	24(a7),d0
	cmp.l	#NFILES,d0
	bcc	bad
	lsl.l	#2,d0
	lea	__chans,a0
	move.l	0(a0,d0.l),a4
	cmp.l	#-1,a4
	beq	bad
	move.l	28(a7),a1
	move.l	32(a7),d4		; bytes left
1:	tst.l	d4
	ble	done
	move.l	#32767,d2
	cmp.l	d2,d4
	bcc	2f
	move.l	d4,d2
2:	move.l	a4,a0
	moveq	#0,d1
	moveq	#-1,d3
	moveq	#IO_SSTRG,d0
	trap	#3
	ext.l	d1
	sub.l	d1,d4
	tst.l	d0
	beq	1b
	move.l	32(a7),d1
	sub.l	d4,d1
	beq	out			; nothing written: the error
	move.l	d1,d0
	bra	out
done:	move.l	32(a7),d0
	bra	out
bad:	moveq	#ERR_NO,d0			; channel not open
out:	movem.l	(a7)+,d3/d4/a2-a4
	rts
