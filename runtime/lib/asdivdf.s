; .Yasdivdf(&dest, descriptor, right): dest /= right for an integer
; variable or bit-field and a double right operand, computed in double; see
; .Yasfop for the arguments and the result.
	.text
	.globl	.Yasdivdf
.Yasdivdf:
	lea	table,a1
	jmp	.Yasfop
table:	.dc.l	.Ydfltodf, .Ydfutodf, .Ydfdiv, .Ydftol, .Ydftoul
	.dc.w	8
