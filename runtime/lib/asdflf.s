; .Yasdfaddlf(&x, right), .Yasdfsublf, .Yasdfmullf, .Yasdfdivlf: x op= right
; for a double x and a long double right operand, computed in long double; see
; .Yasnarrow for the arguments and the result.
	.text
	.globl	.Yasdfaddlf
	.globl	.Yasdfsublf
	.globl	.Yasdfmullf
	.globl	.Yasdfdivlf
.Yasdfaddlf:
	lea	plus,a1
	jmp	.Yasnarrow
.Yasdfsublf:
	lea	minus,a1
	jmp	.Yasnarrow
.Yasdfmullf:
	lea	times,a1
	jmp	.Yasnarrow
.Yasdfdivlf:
	lea	over,a1
	jmp	.Yasnarrow
plus:	.dc.l	.Ydftolf, .Ylfadd, .Ylftodf
	.dc.w	8, 12
minus:	.dc.l	.Ydftolf, .Ylfsub, .Ylftodf
	.dc.w	8, 12
times:	.dc.l	.Ydftolf, .Ylfmul, .Ylftodf
	.dc.w	8, 12
over:	.dc.l	.Ydftolf, .Ylfdiv, .Ylftodf
	.dc.w	8, 12
