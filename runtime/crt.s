; crt.o: start-up module of every C program.
;
; QDOS starts the job at its first byte with A6 = base of the job, A4 = offset
; of the data space, A5 = offset of the top of the data space and A7 pointing
; at the parameters: a word channel count, the channel IDs, then the command
; string (word length, characters). The data space is small and the
; relocation table lies where the uninitialised data begins, so the start-up
; code first takes memory for the stack and a copy of the parameters, then
; relocates, then clears the uninitialised data, and only then uses the stack.
;
; Registers kept across the QDOS calls here: A4, A5, A6, D4 to D7 only.
;
; Only instructions that every target processor runs are used, ColdFire
; included: compares and arithmetic on whole long words (bytes are loaded
; zero-extended first), no dbra.
;
; For the library: __chans (channel IDs by descriptor), __params (a copy of
; the parameters as QDOS passed them), __stklow (for .stackcheck). For
; compiled code: .Xdata, the start of the data area, whose address A5 holds
; when main is called.

NOMEMLEN = 35			; length of nomemtext
NFILES = 32			; size of the descriptor table __chans
STACK_MARGIN = 256		; room kept below the lowest stack check point

	.text
	.globl	__start
__start:
	bra	start
	.dc.l	0
	.dc.w	JOB_HEADER_FLAG
	.dc.w	6
	.ascii	"C_PROG"
	.even

start:
	lea	0(a6,a5.l),a4		; A4: the top of the data space
	move.l	a7,a5			; A5: the parameters

	; relocation first: add the base to every field in the table, which
	; lies where the uninitialised data begins
	move.l	a6,d0
	lea	__bss_start,a0
	add.l	d0,a0
	move.l	(a0)+,d1
	beq	relocated
	lea	0(a6,d1.l),a1
	add.l	d0,(a1)
1:	moveq	#0,d1
	move.b	(a0)+,d1
	beq	relocated
	cmp.l	#RELOC_SKIP,d1
	bne	2f
	lea	RELOC_SKIP_DISTANCE(a1),a1
	bra	1b
2:	add.l	d1,a1
	add.l	d0,(a1)
	bra	1b
relocated:

	; one area for a copy of the parameters (kept for the library), the
	; words of the command string, argv and the stack
	move.w	(a5),d4
	ext.l	d4
	lsl.l	#2,d4
	addq.l	#2,d4			; D4: offset of the command string
	moveq	#0,d5
	move.w	0(a5,d4.l),d5		; its length
	move.l	d4,d7
	addq.l	#5,d7
	add.l	d5,d7
	and.l	#$FFFC,d7		; D7: parameter bytes, rounded to longs
	move.l	d5,d6			; the words: at most the length plus a
	lsr.l	#1,d6			; NUL for every two characters and one
	add.l	d5,d6			; more
	addq.l	#5,d6
	and.l	#$FFFC,d6
	add.l	d7,d6			; D6: offset of argv in the area
	lsr.l	#1,d5			; argv: at most length/2 + 3 pointers
	addq.l	#3,d5
	lsl.l	#2,d5
	add.l	d6,d5			; D5: offset of the stack's low end
	move.l	d5,d0
	add.l	__stack,d0
	move.l	d0,-(a7)		; a few bytes of the data space below the
	jsr	__allocmem		; parameters serve as stack for this call
	addq.l	#4,a7
	tst.l	d0
	beq	nomem
	move.l	d0,a3			; the area (A4 once the top is no longer needed)

	; copy the parameters
	moveq	#0,d0
	move.w	0(a5,d4.l),d0
	add.l	d4,d0
	addq.l	#3,d0
	lsr.l	#1,d0
	subq.l	#1,d0
	move.l	a5,a0
	move.l	a3,a1
3:	move.w	(a0)+,(a1)+
	subq.l	#1,d0
	bpl	3b

	; clear the uninitialised data and the rest of the data space
	lea	__bss_start,a0
	move.l	a4,a1
	moveq	#0,d0
4:	cmp.l	a1,a0
	bcc	5f
	move.w	d0,(a0)+
	bra	4b
5:	move.l	a3,a4			; A4: the area
	move.l	a4,__params

	; the stack: from the end of the area down to A4 + D5
	lea	0(a4,d5.l),a0
	move.l	a0,d0
	add.l	#STACK_MARGIN,d0
	move.l	d0,__stklow
	add.l	__stack,a0
	move.l	a0,a7

	; descriptors 0, 1, 2 from the channels passed: one channel serves all
	; three, two give input and output (errors to the output)
	lea	__chans,a0
	moveq	#NFILES-1,d0
6:	move.l	#-1,(a0)+
	subq.l	#1,d0
	bpl	6b
	lea	__chans,a0
	moveq	#0,d0
	move.w	(a4),d0			; channel count
	beq	noch
	move.l	2(a4),(a0)
	move.l	2(a4),4(a0)
	move.l	2(a4),8(a0)
	cmp.l	#1,d0
	beq	chdone
	move.l	6(a4),4(a0)
	move.l	6(a4),8(a0)
	cmp.l	#2,d0
	beq	chdone
	move.l	10(a4),8(a0)
	bra	chdone
noch:	moveq	#-1,d1			; no channel: open the console
	moveq	#0,d3
	lea	conname,a0
	moveq	#IO_OPEN,d0
	trap	#2
	lea	__chans,a1
	tst.l	d0
	bne	chdone
	move.l	a0,(a1)
	move.l	a0,4(a1)
	move.l	a0,8(a1)
chdone:

	; argv: split the command string at blanks; double or single quotes
	; group words and are removed
	lea	0(a4,d4.l),a0		; the command string
	moveq	#0,d2
	move.w	(a0)+,d2		; D2: characters left, A0: next character
	lea	0(a4,d7.l),a1		; A1: where the words are written
	lea	0(a4,d6.l),a2		; argv array
	lea	progname,a3
	move.l	a3,(a2)+
	moveq	#1,d4			; argc
nextword:
	tst.l	d2
	beq	words_done
	moveq	#0,d0
	move.b	(a0),d0
	cmp.l	#32,d0
	beq	skipblank
	cmp.l	#9,d0
	bne	word
skipblank:
	addq.l	#1,a0
	subq.l	#1,d2
	bra	nextword
word:	move.l	a1,(a2)+		; a word starts
	addq.l	#1,d4
	moveq	#0,d1			; D1: the open quote, 0 outside quotes
7:	tst.l	d2
	beq	8f
	moveq	#0,d0
	move.b	(a0)+,d0
	subq.l	#1,d2
	tst.l	d1
	bne	inquote
	cmp.l	#32,d0
	beq	8f
	cmp.l	#9,d0
	beq	8f
	cmp.l	#34,d0
	beq	openq
	cmp.l	#39,d0
	beq	openq
	move.b	d0,(a1)+
	bra	7b
openq:	move.l	d0,d1
	bra	7b
inquote:
	cmp.l	d1,d0
	bne	9f
	moveq	#0,d1
	bra	7b
9:	move.b	d0,(a1)+
	bra	7b
8:	clr.b	(a1)+
	bra	nextword
words_done:
	clr.l	(a2)			; argv[argc] = 0

	lea	0(a4,d6.l),a2
	lea	.Xdata,a5		; the data-area base of the small and large
	move.l	a2,-(a7)		; data models
	move.l	d4,-(a7)
	jsr	_main
	addq.l	#8,a7
	move.l	d0,-(a7)
	jsr	_exit
	; exit does not return
	; no memory for the stack: say so on the last channel passed (the
	; error channel), then end with ERR.OM
nomem:	move.w	(a5),d0
	beq	1f
	ext.l	d0
	lsl.l	#2,d0
	move.l	-2(a5,d0.l),a0
	lea	nomemtext,a1
	moveq	#NOMEMLEN,d2
	moveq	#-1,d3
	moveq	#IO_SSTRG,d0
	trap	#3
1:	moveq	#ERR_OM,d3
	moveq	#-1,d1
	moveq	#MT_FRJOB,d0
	trap	#1

	.data
	.globl	.Xdata
.Xdata:					; the start of the data area (crt.o's data
conname:				; comes first)
	.dc.w	4
	.ascii	"con_"
progname:
	.asciz	"C_PROG"
nomemtext:
	.ascii	"C_PROG: not enough memory to start"
	.dc.b	10

	.bss
	.globl	__bss_start
	.globl	__chans
	.globl	__stklow
	.globl	__params
__bss_start:
__chans:
	.ds.l	NFILES			; channel IDs by descriptor, -1 when free
__stklow:
	.ds.l	1			; lowest stack address .stackcheck allows
__params:
	.ds.l	1			; the job's parameters: channel count, IDs,
					; command string (word length, characters)
