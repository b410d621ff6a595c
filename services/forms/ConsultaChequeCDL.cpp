/*
 * Chooses the service, the kind of answer and, if the cheque has none, the CPF/CNPJ for a CDL
 * consultation. `ConsultaCheque` sets up the screen for the cheque received, runs it and passes
 * the choices to `TConsultaOperador`, which gets `MostraResposta` as the way to show the answer.
 * When there is a single service and the cheque has its document, the screen is skipped
 * altogether. The registration at the end connects this dialog and the cheque capture to the
 * closing.
 */
#include "services/forms/ConsultaChequeCDL.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/registros/classCheque.h"
#include "core/registros/classParametrosCDL.h"
#include "core/registros/classServicosCDL.h"
#include "services/ConsultaCDLOperador.h"
#include "services/forms/CapturaCheque.h"
#include "services/forms/RespostaConsultaChequeCDL.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Passed as a callback, so the consultation can show its answer without depending on the dialog
// class.
bool MostraResposta(const TRespostaConsultaChequeCDL& resposta, TCheque& cheque)
{
    TFRespostaConsultaChequeCDL dialogo(QApplication::activeWindow());
    return dialogo.MostraResposta(resposta, cheque);
}

// The trimmed code is what goes to the consultation; the list shows the code as stored, next to
// its description.
QString CodigoServico(const TServicosCDL& s)
{
    return s.GetCodigo().trimmed();
}

} // namespace

TFConsultaChequeCDL::TFConsultaChequeCDL(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FConsultaChequeCDL"));
    setWindowTitle(QStringLiteral("Consulta de Cheque no CDL"));
    MostraServico = new QComboBox(this);
    MostraServico->setObjectName(QStringLiteral("MostraServico"));
    RgTipoResposta = new QGroupBox(QStringLiteral(" Tipo de Resposta "), this);
    RgTipoResposta->setObjectName(QStringLiteral("RgTipoResposta"));
    tiposResposta_ = new QButtonGroup(this);
    auto* radios = new QHBoxLayout(RgTipoResposta);
    int indice = 0;
    for (const char* texto : {"Analítica", "Sintética"}) {
        auto* radio = new QRadioButton(QString::fromUtf8(texto), RgTipoResposta);
        // The ids follow the order of the texts: 0 for "Analítica" and 1 for "Sintética".
        // `ConsultaCheque` tests for 1, so changing the order would swap the answers.
        tiposResposta_->addButton(radio, indice++);
        radios->addWidget(radio);
    }
    tiposResposta_->button(0)->setChecked(true);
    LbCpfCnpj = new QLabel(QStringLiteral("Informe o CPF/CNPJ"), this);
    LbCpfCnpj->setObjectName(QStringLiteral("LbCpfCnpj"));
    CpfCnpj = NovoCampo(this, "CpfCnpj", 14);
    TipoPessoa = NovoCampo(this, "TipoPessoa", 1);
    TipoPessoa->setReadOnly(true);
    TipoPessoa->setFixedWidth(30);
    TipoPessoa->setFocusPolicy(Qt::NoFocus);
    LbCpfCnpj->hide();
    CpfCnpj->hide();
    QPushButton* ok = NovoBotao(this, "BtOk", QStringLiteral("F4-&Ok"));
    QPushButton* cancelar = NovoBotao(this, "BtCancelar", QStringLiteral("&Cancelar"));
    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Tipo de Serviço:"), this), 0, 0);
    grade->addWidget(MostraServico, 0, 1, 1, 2);
    grade->addWidget(RgTipoResposta, 1, 0, 1, 3);
    grade->addWidget(LbCpfCnpj, 2, 0);
    grade->addWidget(CpfCnpj, 2, 1);
    grade->addWidget(TipoPessoa, 2, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, &PosDialog::Ok);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    DefineVerificacao(CpfCnpj, [this] { return CpfCnpjExit(); });
}

bool TFConsultaChequeCDL::CpfCnpjExit()
{
    // A hidden field means the cheque brought its own document, so there is nothing to check.
    // `isHidden` looks at the field's own state and does not depend on the dialog being on the
    // screen.
    if (CpfCnpj->isHidden())
        return true;
    const std::optional<cdl::TDocumentoDigitado> documento = cdl::ConfereCpfCnpjDigitado(CpfCnpj->text());
    if (!documento) {
        MostraMensagem(QStringLiteral("CPF/CNPJ inválido"), mtInformacao);
        return false;
    }
    // Taken before the mask is set, because setting it changes the text. Punctuation from an
    // earlier pass is removed as well.
    const QString digitos = CpfCnpj->text().remove(QRegularExpression(QStringLiteral("[^0-9]")));
    TipoPessoa->setText(documento->tipoPessoa);
    QString mascara = documento->mascara;
    // Qt reads the character after the first semicolon as the blank, so the ";1" part has to go:
    // "999;1;_" becomes "999;_". The removal works in place, hence the copy.
    CpfCnpj->setInputMask(mascara.remove(QStringLiteral(";1")));
    CpfCnpj->setText(digitos);
    return true;
}

// Returns `Recusado` when the operator cancels, without consulting anything; otherwise returns
// what the consultation answers. The dialog can be reused, as visibility, list and typed document
// are prepared again on each call.
ResultadoConsultaCDL TFConsultaChequeCDL::ConsultaCheque(TCheque& cheque, const TParametrosCDL& params)
{
    // Decides both what is shown and whether the shortcut below is allowed. A document made only
    // of spaces counts as missing.
    const bool semDocumento = cheque.GetCnpjCpf().trimmed().isEmpty();
    LbCpfCnpj->setVisible(semDocumento);
    CpfCnpj->setVisible(semDocumento);
    // The person kind belongs to the typed document; alone it is an empty box.
    TipoPessoa->setVisible(semDocumento);
    const TColServicosCDL* servicos = ServicosCDL();
    // A cheque without a CPF/CNPJ (the functions menu's) has it typed here even when the
    // service needs no choosing: the bureau cannot consult an empty document.
    if (servicos && servicos->Count() == 1 && !semDocumento)
        return cdl::TConsultaOperador::Consulta(cheque, CodigoServico(*servicos->GetItem(0)), params, false, QString(),
                                                QString(), MostraResposta);
    MostraServico->clear();
    // A missing service list is treated as an empty one: the screen still opens, and the code sent
    // would be an empty string.
    for (int i = 0; servicos && i < servicos->Count(); ++i) {
        const TServicosCDL& s = *servicos->GetItem(i);
        MostraServico->addItem(s.GetCodigo() + QStringLiteral(" - ") + s.GetDescricao(), CodigoServico(s));
    }
    MostraServico->setCurrentIndex(0);
    // The mask left by an earlier document goes first, so that the next one can be typed with
    // either length.
    CpfCnpj->setInputMask(QString());
    CpfCnpj->clear();
    TipoPessoa->clear();
    MostraServico->setFocus();
    if (!Executa())
        return ResultadoConsultaCDL::Recusado;
    // The typed document goes as the field shows it, punctuation included once `CpfCnpjExit` has
    // set the mask. When the cheque has its own, both texts are empty.
    return cdl::TConsultaOperador::Consulta(cheque, MostraServico->currentData().toString(), params,
                                            tiposResposta_->checkedId() == 1, CpfCnpj->text(), TipoPessoa->text(),
                                            MostraResposta);
}

// Must run before the closing asks for either dialog. The parent is looked up at each call, so the
// dialog opens over the window active at that moment.
void RegistraDialogosCDL()
{
    DialogosFechamento::ConsultaChequeCDL.Registra([](TCheque& cheque, const TParametrosCDL& params) {
        TFConsultaChequeCDL dialogo(QApplication::activeWindow());
        return dialogo.ConsultaCheque(cheque, params);
    });
    RegistraCapturaCheque();
}
