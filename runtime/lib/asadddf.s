; .Yasadddf(&dest, descriptor, right), .Yassubdf: dest += right and
; dest -= right for an integer variable or bit-field and a double right
; operand, computed in double; see .Yasfop for the arguments and the result.
	.text
	.globl	.Yasadddf
	.globl	.Yassubdf
.Yasadddf:
	lea	plus,a1
	jmp	.Yasfop
.Yassubdf:
	lea	minus,a1
	jmp	.Yasfop
plus:	.dc.l	.Ydfltodf, .Ydfutodf, .Ydfadd, .Ydftol, .Ydftoul
	.dc.w	8
minus:	.dc.l	.Ydfltodf, .Ydfutodf, .Ydfsub, .Ydftol, .Ydftoul
	.dc.w	8
