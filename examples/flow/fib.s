; Boot ROM of the example flow: fills RAM with the first FIB_COUNT Fibonacci
; numbers, adds them up into a 16-bit sum, stores the sum for a test bench to
; read and stops in a loop.

        .setcpu "6502"

FIB_COUNT = 12                  ; 1, 1, 2, ... 144: each fits one byte
fib       = $0200               ; FIB_COUNT bytes of RAM
result    = $0300               ; the sum, low byte first
sum       = $10                 ; zero-page work cell, 16 bits

        .segment "CODE"

reset:  ldx     #$FF
        txs
        cld
        jsr     make_fib
        jsr     add_up
        lda     sum
        sta     result
        lda     sum+1
        sta     result+1
halt:   jmp     halt

; fib[0] = fib[1] = 1; fib[i+2] = fib[i] + fib[i+1]
make_fib:
        lda     #1
        sta     fib
        sta     fib+1
        ldx     #0
@next:  lda     fib,x
        clc
        adc     fib+1,x
        sta     fib+2,x
        inx
        cpx     #FIB_COUNT-2
        bne     @next
        rts

; sum = fib[0] + ... + fib[FIB_COUNT-1]
add_up: lda     #0
        sta     sum
        sta     sum+1
        ldy     #0
@next:  lda     fib,y
        clc
        adc     sum
        sta     sum
        bcc     @no_carry
        inc     sum+1
@no_carry:
        iny
        cpy     #FIB_COUNT
        bne     @next
        rts

interrupt:
        rti

        .segment "VECTORS"
        .word   interrupt       ; NMI
        .word   reset           ; RESET
        .word   interrupt       ; IRQ/BRK
