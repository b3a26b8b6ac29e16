; _exit(code): ends the job at once (MT.FRJOB) with code as its error code.
	.text
	.globl	__exit
__exit:
	move.l	4(a7),d3
	moveq	#-1,d1
	moveq	#MT_FRJOB,d0
	trap	#1
