/* Stands in for a maker's library in the loader's tests. */
int Soma(int a, int b)
{
    return a + b;
}

const char* Versao(void)
{
    return "1.0";
}
