; .stackcheck(size): called on entry to a function compiled with stack
; checking, with the stack it needs; removes its argument. When the stack
; would reach below its low end, prints "Stack overflow" on the error
; channel and ends the job with ERR.OM (-3). Changes only D0 and A0.
	.text
	.globl	.stackcheck
.stackcheck:
	move.l	a7,d0
	sub.l	4(a7),d0
	bcs	overflow
	cmp.l	__stklow,d0
	bcs	overflow
	move.l	(a7)+,a0
	addq.l	#4,a7
	jmp	(a0)
overflow:
	lea	__chans,a0
	move.l	8(a0),a0
	lea	message,a1
	moveq	#15,d2
	moveq	#-1,d3
	moveq	#IO_SSTRG,d0
	trap	#3
	moveq	#ERR_OM,d3
	moveq	#-1,d1
	moveq	#MT_FRJOB,d0
	trap	#1

	.data
message:
	.ascii	"Stack overflow\n"
