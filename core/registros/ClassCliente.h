#pragma once
// The customer of a sale (the code "P" is the fuel station's casual customer).
#include "core/config/Propriedade.h"

#include <QtCore/QStringList>

class TCliente {
    PROPRIEDADE(QString, CodCliente)
    PROPRIEDADE(QString, CGCCPF)
    PROPRIEDADE(QString, Nome)
    PROPRIEDADE(QString, Endereco)
    PROPRIEDADE(QString, Bairro)
    PROPRIEDADE(QString, CodCidade)
    PROPRIEDADE(QString, DescCidade)
    PROPRIEDADE(QString, Estado)
    PROPRIEDADE(QString, InscEst)
    PROPRIEDADE(QString, Cep)
    PROPRIEDADE(QString, Fone)
    PROPRIEDADE(QString, Contato)
    PROPRIEDADE(QString, PessoaFJ) // "F" or "J"
    PROPRIEDADE(bool, Bloqueado)
    // Fuel-station flags.
    PROPRIEDADE(bool, UsaCartaFrete)
    PROPRIEDADE(bool, UsaNotinhas)
    PROPRIEDADE(QDate, DataNascimento)
    PROPRIEDADE(QStringList, Linhas)

public:
    // Empties every text, clears the flags and the lines.
    void Limpa() { *this = TCliente(); }
};
