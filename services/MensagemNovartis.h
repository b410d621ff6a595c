#pragma once
// The TrnCentre message: an ordered list of fields "NNN-NNN" (field number, occurrence)
// with text values, and its two written forms. A request is "LLLL" + "code = value;" for
// every field whose value is not blank (the value sent as it stands, padding included),
// LLLL its length in characters. A reply is "LLLL" + "code=value;" fields.
#include <QtCore/QString>
#include <optional>
#include <vector>

struct TDadoMensagem {
    QString Codigo;
    QString Valor;
};

// One code may appear twice (the pre-authorisation carries 900-000 twice): every lookup
// sees the first.
class TDadosMensagem {
public:
    int Count() const { return int(campos_.size()); }
    const TDadoMensagem& Item(int indice) const { return campos_.at(size_t(indice)); }
    void Adiciona(const QString& codigo, const QString& valor) { campos_.push_back({codigo, valor}); }
    int LocalizaCampo(const QString& codigo) const;
    void RemoveCampo(const QString& codigo);
    bool Tem(const QString& codigo) const { return LocalizaCampo(codigo) >= 0; }
    // Empty when the field is absent.
    QString Valor(const QString& codigo) const;
    // The first field with the code takes the value; appended when there is none.
    void DefineValor(const QString& codigo, const QString& valor);

private:
    std::vector<TDadoMensagem> campos_;
};

// The opening fields of a request: 000-000 the type, 011-000 the processing code,
// 001-000 the identification and 040-000 the operator (blank ones are not sent).
TDadosMensagem InicioMensagem(const char* tipo, const char* processamento, const QString& identificacao,
                              const QString& operadora);

// The request as handed to the library: "LLLL" + the fields.
QString TextoRequisicao(const TDadosMensagem& requisicao);

// The reply read from the library's buffer (the text up to its NUL): none when its first
// four characters are not a length or the length reaches past the text. A piece without
// "=" is not a field and is skipped; the text after the last ";" is ignored.
std::optional<TDadosMensagem> LeTextoRetorno(const QString& texto);

// Item n of a message: "00" + n up to 9, "0" + n up to 99.
QString NumeroItem(int n);
// A code with its occurrence: Codigo("902", 3) is "902-003".
QString CodigoItem(const char* campo, int n);
// An amount as the network writes it: whole cents, rounded (2,99 is "299").
QString ValorCentavos(double valor);
// A quantity in whole units, halves to the even number (2,5 is 2; 3,5 is 4).
QString QuantidadeInteira(double quantidade);
// Cut to the width and filled with blanks on the right.
QString Preenche(const QString& texto, int largura);
