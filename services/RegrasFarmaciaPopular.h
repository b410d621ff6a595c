#pragma once
// The rules of the Farmácia Popular dialogs, apart from their windows: the patient's and
// prescription's checks, the daily dose's bound, and the review's decision per item.
#include <QtCore/QDate>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace farmaciapopular {

// The patient dialog's fields as typed (CPF and date with their masks).
struct DadosPaciente {
    QString cpf; // 999.999.999-99
    QString crm; // digits; "0" when none
    QString uf;
    QString data; // 99/99/9999
};

enum class CampoPaciente { Cpf, Crm, Uf, Data };

struct FalhaPaciente {
    CampoPaciente campo;
    QString mensagem; // shown as Informação
    bool esvazia;     // the field is emptied
};

class RegrasPaciente {
public:
    // `movimento`: the printer's movement date; `estadoExiste`: the states table.
    RegrasPaciente(QDate movimento, std::function<bool(const QString&)> estadoExiste);

    std::optional<FalhaPaciente> VerificaCpf(const QString& cpf) const;
    std::optional<FalhaPaciente> VerificaCrm(const QString& crm) const;
    // A valid date is rewritten as DD/MM/YYYY.
    std::optional<FalhaPaciente> VerificaData(QString& data) const;
    std::optional<FalhaPaciente> VerificaUf(const QString& uf) const;
    // The four in the order the confirmation runs them: CPF, CRM, date, UF.
    std::optional<FalhaPaciente> VerificaTudo(DadosPaciente& dados) const;

    // Esc closes the dialog only when nothing was typed; otherwise it empties all four.
    static bool Vazio(const DadosPaciente& dados);

private:
    QDate movimento_;
    std::function<bool(const QString&)> estadoExiste_;
};

// The printer's "dd/mm/yy" movement date.
QDate DataMovimento(const QString& ddmmaa);
// The masked text's characters other than the mask's "." "-" "/" and blanks.
QString SoDigitosMascara(const QString& texto);

// The daily dose against the requested quantity of the item; the message (Alerta) when the
// dose is refused and set back to 0.
std::optional<QString> VerificaPosologia(int dose, double quantidadeSolicitada);

// What the review does with one programme item, decided on the numbers (quantities in
// thousandths, so 1,4 requested is never taken as the "01" the window shows).
enum class DecisaoItem {
    PerguntaCancelamento, // authorised 0: cancel the item?
    Autorizado,           // authorised at least the requested quantity
    PerguntaQuantidade,   // authorised in part: sell again with the authorised quantity?
};
DecisaoItem DecideItem(double solicitada, double autorizada);

} // namespace farmaciapopular
