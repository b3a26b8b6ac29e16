; .Yaslfmullf(&dest, descriptor, right): dest *= right for an integer
; variable or bit-field and a long double right operand, computed in long
; double; see .Yasfop for the arguments and the result.
	.text
	.globl	.Yaslfmullf
.Yaslfmullf:
	lea	table,a1
	jmp	.Yasfop
table:	.dc.l	.Ylfltodf, .Ylfutolf, .Ylfmul, .Ylftol, .Ylftoul
	.dc.w	12
