; .Yasdivlf(&dest, descriptor, right): dest /= right for an integer
; variable or bit-field and a long double right operand, computed in long
; double; see .Yasfop for the arguments and the result.
	.text
	.globl	.Yasdivlf
.Yasdivlf:
	lea	table,a1
	jmp	.Yasfop
table:	.dc.l	.Ylfltodf, .Ylfutolf, .Ylfdiv, .Ylftol, .Ylftoul
	.dc.w	12
