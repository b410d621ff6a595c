/* A maker's library in miniature for the driver kit's tests. Built twice: complete, and
   without Kit_NumeroCupom, as an older version of a maker's library lacks newer functions. */
#include <string.h>

static int portaResposta = 1;
static int fechamentos = 0;

void Kit_DefinePorta(int resposta)
{
    portaResposta = resposta;
}
int Kit_Fechamentos(void)
{
    return fechamentos;
}

int Kit_AbrePortaSerial(void)
{
    return portaResposta;
}
int Kit_FechaPortaSerial(void)
{
    return ++fechamentos, 1;
}

int Kit_Soma(int a, int b)
{
    return a + b;
}
/* Exported under a name of its own, as a library reached by ordinal does. */
int Kit_Exportada7(int a)
{
    return a * 7;
}

#ifndef KIT_SEM_NUMEROCUPOM
/* Fills the 6 characters of the COO and the terminator. */
int Kit_NumeroCupom(char* coo)
{
    memcpy(coo, "000123", 7);
    return 1;
}
#endif
