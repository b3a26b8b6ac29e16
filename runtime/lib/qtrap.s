; qdos_trap(n, regs): a QDOS system call from C. D0-D3 and A0-A3 are loaded
; from the record regs points to (struct qdos_regs), TRAP #n is taken (n is
; 1, 2 or 3; any other n is TRAP #3's key space and is refused with
; ERR.BP), and the registers the call leaves are stored back. Returns D0,
; 0 or a negative QDOS error code.
	.text
	.globl	_qdos_trap
_qdos_trap:
	movem.l	d2-d7/a2-a6,-(a7)	; arguments at 48(a7)
	move.l	48(a7),d4
	move.l	52(a7),a6
	movem.l	(a6),d0-d3/a0-a3
	cmp.l	#1,d4
	bne	not1
	trap	#1
	bra	done
not1:	cmp.l	#2,d4
	bne	not2
	trap	#2
	bra	done
not2:	cmp.l	#3,d4
	bne	refuse
	trap	#3
done:	movem.l	d0-d3/a0-a3,(a6)
	movem.l	(a7)+,d2-d7/a2-a6
	rts
refuse:	moveq	#ERR_BP,d0
	bra	done
