; Default stack size of a program (bytes); a program may define its own
; "long _stack = ...;" instead.
	.data
	.globl	__stack
__stack:
	.dc.l	32768
