// ecfsim: the control tool of the simulated fiscal printer (see ControleEcf.h).
#include "standins/simecf/ControleEcf.h"

#include <cstdio>

int main(int argc, char** argv)
{
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos.append(QString::fromLocal8Bit(argv[i]));
    QTextStream saida(stdout), erro(stderr);
    return simecf::ExecutaControle(argumentos, saida, erro);
}
