; exit(code): ends the program with code as its QDOS error code.
	.text
	.globl	_exit
_exit:
	move.l	4(a7),-(a7)
	jsr	__exit
