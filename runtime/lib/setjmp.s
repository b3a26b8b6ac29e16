; setjmp(env): saves the return address and every register a called
; function must keep (D2-D7, A2-A7; A7 as it is at the call) in env and
; returns 0. longjmp(env, val) puts them back and returns from that setjmp
; once more with val, or 1 when val is 0. env is a jmp_buf of 13 longs.
	.text
	.globl	_setjmp
	.globl	_longjmp
_setjmp:
	move.l	4(a7),a0
	move.l	(a7),(a0)+
	movem.l	d2-d7/a2-a7,(a0)
	moveq	#0,d0
	rts
_longjmp:
	move.l	4(a7),a0
	move.l	8(a7),d0
	bne	resume
	moveq	#1,d0
resume:
	move.l	(a0)+,a1
	movem.l	(a0),d2-d7/a2-a7
	addq.l	#4,a7			; past the return address, as rts
	jmp	(a1)
