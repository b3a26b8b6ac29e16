; The assembly example: prints a greeting through the library's _write and
; returns 0 from main, which becomes the job's error code.
	.text
	.globl	_main
_main:	move.l	#len,-(a7)
	pea	msg
	move.l	#1,-(a7)
	jsr	__write
	lea	12(a7),a7
	moveq	#0,d0
	rts

	.data
msg:	.ascii	"hello from the QL\n"
len	=	18
