; .Yassfaddlf(&x, right), .Yassfsublf, .Yassfmullf, .Yassfdivlf: x op= right
; for a float x and a long double right operand, computed in long double; see
; .Yasnarrow for the arguments and the result.
	.text
	.globl	.Yassfaddlf
	.globl	.Yassfsublf
	.globl	.Yassfmullf
	.globl	.Yassfdivlf
.Yassfaddlf:
	lea	plus,a1
	jmp	.Yasnarrow
.Yassfsublf:
	lea	minus,a1
	jmp	.Yasnarrow
.Yassfmullf:
	lea	times,a1
	jmp	.Yasnarrow
.Yassfdivlf:
	lea	over,a1
	jmp	.Yasnarrow
plus:	.dc.l	.Ysftolf, .Ylfadd, .Ylftosf
	.dc.w	4, 12
minus:	.dc.l	.Ysftolf, .Ylfsub, .Ylftosf
	.dc.w	4, 12
times:	.dc.l	.Ysftolf, .Ylfmul, .Ylftosf
	.dc.w	4, 12
over:	.dc.l	.Ysftolf, .Ylfdiv, .Ylftosf
	.dc.w	4, 12
