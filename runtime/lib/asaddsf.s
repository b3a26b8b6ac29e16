; .Yasaddsf(&dest, descriptor, right), .Yassubsf: dest += right and
; dest -= right for an integer variable or bit-field and a float right
; operand, computed in float; see .Yasfop for the arguments and the result.
	.text
	.globl	.Yasaddsf
	.globl	.Yassubsf
.Yasaddsf:
	lea	plus,a1
	jmp	.Yasfop
.Yassubsf:
	lea	minus,a1
	jmp	.Yasfop
plus:	.dc.l	.Ysfltosf, .Ysfutosf, .Ysfadd, .Ysftol, .Ysftoul
	.dc.w	4
minus:	.dc.l	.Ysfltosf, .Ysfutosf, .Ysfsub, .Ysftol, .Ysftoul
	.dc.w	4
