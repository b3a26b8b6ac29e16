; .Yasaddlf(&dest, descriptor, right), .Yassublf: dest += right and
; dest -= right for an integer variable or bit-field and a long double right
; operand, computed in long double; see .Yasfop for the arguments and the result.
	.text
	.globl	.Yasaddlf
	.globl	.Yassublf
.Yasaddlf:
	lea	plus,a1
	jmp	.Yasfop
.Yassublf:
	lea	minus,a1
	jmp	.Yasfop
plus:	.dc.l	.Ylfltodf, .Ylfutolf, .Ylfadd, .Ylftol, .Ylftoul
	.dc.w	12
minus:	.dc.l	.Ylfltodf, .Ylfutolf, .Ylfsub, .Ylftol, .Ylftoul
	.dc.w	12
