#pragma once
// The records of the Farmácia Popular exchange files, written and read at fixed columns.
// Widths count characters; the files themselves are code page 1252 with CR LF lines.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

class TColProdutos;

namespace farmaciapopular {

// "01": prescription date, masked CPF, CRM left-aligned in 20, UF upper-cased. 48 characters.
QString RegistroCabecalho(const QString& dataReceita, const QString& cpfPaciente, const QString& uf,
                          const QString& crmMedico);
// "02": reference 20, description 50, posology, quantity and total right-aligned in their last
// 5, 5 and 10 characters, then the 5 reserved characters. 97 characters.
QString RegistroItem(const QString& referencia, const QString& descricao, const QString& posologia,
                     const QString& quantidade, const QString& totalItem, const QString& reservado);
// "05" + the coupon number: the only line of a confirmation or a reversal.
QString RegistroCupom(const QString& cupom);

struct ItemAutorizado {
    QString referencia; // trimmed
    double quantidade = 0.0;
    double ministerio = 0.0;
    double paciente = 0.0;
};

// A reply read whole before anything of it is applied: with an error record or a record that
// cannot be read, no sale item may keep a part of the authorisation.
struct RespostaLida {
    bool valida = true;   // false on a "06" or an unreadable record
    QString mensagem;     // the "06" text trimmed, or what could not be read
    bool temErro = false; // the reply carried a "06"
    QString numeroAutorizacao;
    QString nomePaciente;
    std::vector<ItemAutorizado> itens;
};

// Lines of a reply: "03", "04" and "06" at their columns, other lines skipped; reading stops
// at the first "06".
RespostaLida LeResposta(const QStringList& linhas);

// The "04" number: every "." removed, then read the Brazilian way. False when it is no number.
bool LeNumeroResposta(const QString& campo, double& valor);

// Gives each authorised product to the first programme item of that reference still sold;
// a product no item matches is logged and changes nothing. Returns how many were applied.
int AplicaItens(const std::vector<ItemAutorizado>& itens, TColProdutos& fila);

} // namespace farmaciapopular
