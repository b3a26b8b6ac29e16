; .Yasmuldf(&dest, descriptor, right): dest *= right for an integer
; variable or bit-field and a double right operand, computed in double; see
; .Yasfop for the arguments and the result.
	.text
	.globl	.Yasmuldf
.Yasmuldf:
	lea	table,a1
	jmp	.Yasfop
table:	.dc.l	.Ydfltodf, .Ydfutodf, .Ydfmul, .Ydftol, .Ydftoul
	.dc.w	8
