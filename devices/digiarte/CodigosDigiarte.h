#pragma once
// The Digiarte printer's reply codes and their messages: 72 codes, from 1 to 99.
#include <QtCore/QString>

struct CodigoDigiarte {
    int codigo;
    const char* mensagem;
};

// The table in code order.
const CodigoDigiarte* TabelaCodigosDigiarte(int& tamanho);
// The code's message; "Erro Não Definido!!!" for a code the table lacks.
QString MensagemCodigoDigiarte(int codigo);
