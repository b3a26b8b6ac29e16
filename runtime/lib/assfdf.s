; .Yassfadddf(&x, right), .Yassfsubdf, .Yassfmuldf, .Yassfdivdf: x op= right
; for a float x and a double right operand, computed in double; see
; .Yasnarrow for the arguments and the result.
	.text
	.globl	.Yassfadddf
	.globl	.Yassfsubdf
	.globl	.Yassfmuldf
	.globl	.Yassfdivdf
.Yassfadddf:
	lea	plus,a1
	jmp	.Yasnarrow
.Yassfsubdf:
	lea	minus,a1
	jmp	.Yasnarrow
.Yassfmuldf:
	lea	times,a1
	jmp	.Yasnarrow
.Yassfdivdf:
	lea	over,a1
	jmp	.Yasnarrow
plus:	.dc.l	.Ysftodf, .Ydfadd, .Ydftosf
	.dc.w	4, 8
minus:	.dc.l	.Ysftodf, .Ydfsub, .Ydftosf
	.dc.w	4, 8
times:	.dc.l	.Ysftodf, .Ydfmul, .Ydftosf
	.dc.w	4, 8
over:	.dc.l	.Ysftodf, .Ydfdiv, .Ydftosf
	.dc.w	4, 8
