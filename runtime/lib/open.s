; _open(name, key): opens the file named by the C string name with a QDOS
; open key (0 old exclusive, 1 old shared, 2 new exclusive, 3 new overwrite,
; 4 directory). Returns a descriptor (3 and up) or a negative QDOS error.
NFILES = 32
	.text
	.globl	__open
__open:
	movem.l	d3/a2-a3,-(a7)
	lea	-260(a7),a7		; arguments at 276(a7): the QDOS name
	move.l	276(a7),a0
	lea	2(a7),a1
	moveq	#0,d0
1:	move.b	(a0)+,d1
	beq	2f
	cmp.w	#256,d0
	bcc	toolong
	move.b	d1,(a1)+
	addq.w	#1,d0
	bra	1b
2:	move.w	d0,(a7)
	move.l	a7,a0
	moveq	#-1,d1
	move.l	280(a7),d3
	moveq	#IO_OPEN,d0
	trap	#2
	tst.l	d0
	bne	out
	lea	__chans+12,a1		; a free descriptor from 3 on
	moveq	#3,d0
3:	cmp.l	#-1,(a1)
	beq	4f
	addq.l	#4,a1
	addq.l	#1,d0
	cmp.l	#NFILES,d0
	bne	3b
	moveq	#IO_CLOSE,d0		; table full
	trap	#2
	moveq	#ERR_OM,d0
	bra	out
4:	move.l	a0,(a1)
	bra	out
toolong:
	moveq	#ERR_BN,d0			; bad name
out:	lea	260(a7),a7
	movem.l	(a7)+,d3/a2-a3
	rts
