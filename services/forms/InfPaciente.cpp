/*
 * Collects the patient's CPF, the doctor's CRM, the state and the prescription date, and copies
 * them to the caller's client once they pass the rules. The same rules serve each field's own
 * check and the full check at confirmation, and both report through Mostra, which shows the
 * message and returns to the field at fault. The rules come in through the constructor, and
 * RegrasDoPdv builds the set that uses the printer and the data module.
 */
#include "services/forms/InfPaciente.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/interfaces/ClassFarmaciaPopular.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using farmaciapopular::CampoPaciente;

TFInfPaciente::TFInfPaciente(farmaciapopular::RegrasPaciente regras, QWidget* parent)
    : PosDialog(parent), regras_(std::move(regras))
{
    setObjectName(QStringLiteral("FInfPaciente"));
    setWindowTitle(QStringLiteral("Informações do Paciente"));
    auto* aviso = new QLabel(QStringLiteral("Caso as informações abaixo não forem informadas, não será possível vender "
                                            "os produtos da Farmácia Popular."),
                             this);
    aviso->setObjectName(QStringLiteral("PnlAviso"));
    aviso->setWordWrap(true);
    aviso->setFrameShape(QFrame::Panel);

    EdtCpfPaciente = NovoCampo(this, "EdtCpfPaciente");
    // With a mask, text() keeps the separators: an untouched CPF reads "..-" and an untouched date
    // "//", not an empty string.
    EdtCpfPaciente->setInputMask(QStringLiteral("999.999.999-99"));
    EdtCrmMedico = NovoCampo(this, "EdtCrmMedico", 20);
    EdtCrmMedico->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,20}")), EdtCrmMedico));
    // Limpa puts back this same starting value.
    EdtCrmMedico->setText(QStringLiteral("0"));
    EdtUF = NovoCampo(this, "EdtUF", 2);
    CampoMaiusculo(EdtUF);
    EdtDataPrescricao = NovoCampo(this, "EdtDataPrescricao");
    EdtDataPrescricao->setInputMask(QStringLiteral("99/99/9999"));

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("CPF do Paciente"), EdtCpfPaciente);
    campos->addRow(QStringLiteral("CRM do Médico"), EdtCrmMedico);
    campos->addRow(QStringLiteral("UF"), EdtUF);
    campos->addRow(QStringLiteral("Data de Prescrição"), EdtDataPrescricao);

    BtConfirmar = NovoBotao(this, "BtConfirmar", QStringLiteral("Confirmar - F4"));
    BtCancelar = NovoBotao(this, "BtCancelar", QStringLiteral("Cancelar - F5"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtConfirmar);
    botoes->addWidget(BtCancelar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(aviso);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    setMinimumWidth(420);

    DefineVerificacao(EdtCpfPaciente, [this] { return Mostra(regras_.VerificaCpf(EdtCpfPaciente->text())); });
    DefineVerificacao(EdtCrmMedico, [this] { return Mostra(regras_.VerificaCrm(EdtCrmMedico->text())); });
    DefineVerificacao(EdtUF, [this] { return Mostra(regras_.VerificaUf(EdtUF->text())); });
    // The check works on a copy, and the field takes its content only when the date passes, so a
    // refused date is not rewritten here.
    DefineVerificacao(EdtDataPrescricao, [this] {
        QString data = EdtDataPrescricao->text();
        const bool ok = Mostra(regras_.VerificaData(data));
        if (ok)
            EdtDataPrescricao->setText(data);
        return ok;
    });
    connect(BtConfirmar, &QPushButton::clicked, this, &TFInfPaciente::Ok);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    EdtCpfPaciente->setFocus();
}

// The movement date is fetched once, when the rules are built, whereas the state is looked up
// through the data module each time the rules ask for it.
farmaciapopular::RegrasPaciente TFInfPaciente::RegrasDoPdv()
{
    QString movimento;
    ImpressoraFiscal()->RetornaDataMovimento(movimento);
    return farmaciapopular::RegrasPaciente(farmaciapopular::DataMovimento(movimento),
                                           [](const QString& uf) { return DmPdvFisc()->VerificaEstado(uf); });
}

// The raw texts, separators included; trimming and capitals are applied only in InformaPaciente.
farmaciapopular::DadosPaciente TFInfPaciente::Dados() const
{
    return {EdtCpfPaciente->text(), EdtCrmMedico->text(), EdtUF->text(), EdtDataPrescricao->text()};
}

QLineEdit* TFInfPaciente::Campo(CampoPaciente campo) const
{
    switch (campo) {
    case CampoPaciente::Cpf:
        return EdtCpfPaciente;
    case CampoPaciente::Crm:
        return EdtCrmMedico;
    case CampoPaciente::Uf:
        return EdtUF;
    case CampoPaciente::Data:
        // Leaves the switch for the return below, so the function has a value on every path.
        break;
    }
    return EdtDataPrescricao;
}

// Answers true when there is no failure, so a check can return its result directly. On a failure
// the message comes first, then the optional clearing, and the focus last, so the operator ends up
// in the field to correct.
bool TFInfPaciente::Mostra(const std::optional<farmaciapopular::FalhaPaciente>& falha)
{
    if (!falha)
        return true;
    MostraMensagem(falha->mensagem, mtInformacao);
    QLineEdit* campo = Campo(falha->campo);
    if (falha->esvazia)
        campo->clear();
    campo->setFocus();
    return false;
}

// The confirmation runs the four checks in the rules' order, whatever field has the focus.
bool TFInfPaciente::PodeConfirmar()
{
    farmaciapopular::DadosPaciente dados = Dados();
    if (!Mostra(regras_.VerificaTudo(dados)))
        return false;
    // The full check may have been the only one to run on the date, so its version is written back
    // before InformaPaciente reads the field.
    EdtDataPrescricao->setText(dados.data);
    return true;
}

void TFInfPaciente::Limpa()
{
    EdtCpfPaciente->clear();
    EdtCrmMedico->setText(QStringLiteral("0"));
    EdtUF->clear();
    EdtDataPrescricao->clear();
    EdtCpfPaciente->setFocus();
}

// Esc empties what was typed; only on empty fields does it close the dialog.
void TFInfPaciente::reject()
{
    // F5 also arrives here, but with another last key, so it closes the dialog without clearing
    // first.
    if (UltimaTecla() == Qt::Key_Escape && !farmaciapopular::RegrasPaciente::Vazio(Dados())) {
        Limpa();
        return;
    }
    PosDialog::reject();
}

void TFInfPaciente::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F5) {
        BtCancelar->click();
        return;
    }
    PosDialog::keyPressEvent(evento);
}

// The client is changed only after a confirmation; a cancelled dialog leaves it as it was.
bool TFInfPaciente::InformaPaciente(TFarmaciaPopular& cliente)
{
    if (!Executa())
        return false;
    const farmaciapopular::DadosPaciente d = Dados();
    // Stored with the dots and the dash of the mask.
    cliente.CpfPaciente = d.cpf;
    // The trip through a number drops leading zeros: "000123" becomes "123", and an empty field
    // becomes "0".
    cliente.CrmMedico = QString::number(d.crm.trimmed().toULongLong());
    cliente.DataReceita = d.data;
    // A state typed as "sp" is stored as "SP".
    cliente.Uf = d.uf.trimmed().toUpper();
    return true;
}
