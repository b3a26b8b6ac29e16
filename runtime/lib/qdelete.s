; _delete(name): removes the file named by the C string name (IO.DELET).
; Returns 0 or a negative QDOS error.
	.text
	.globl	__delete
__delete:
	movem.l	d3/a2-a3,-(a7)
	lea	-260(a7),a7		; argument at 276(a7): the QDOS name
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
	moveq	#IO_DELET,d0
	trap	#2
	bra	out
toolong:
	moveq	#ERR_BN,d0
out:	lea	260(a7),a7
	movem.l	(a7)+,d3/a2-a3
	rts
