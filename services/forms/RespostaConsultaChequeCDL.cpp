/*
 * Shows the answer to a CDL cheque query in read-only fields and returns whether the operator
 * accepted it. The constructor builds the issuer, protocol and counter panels, giving each field
 * an object name; MostraResposta later finds the fields by those names and fills them. The names
 * are therefore the only link between building and filling, and must agree in both places.
 * MostraResposta also records the protocol in the cheque before the dialog runs.
 */
#include "services/forms/RespostaConsultaChequeCDL.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/registros/classCheque.h"
#include "services/ConsultaCDLOperador.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// `nome` is the object name by which Define finds the field, so it stays plain ASCII; `rotulo` is
// the visible label, with accents, and is read as UTF-8.
struct CampoEmitente {
    const char* nome;
    const char* rotulo;
};
// The order here is the order of the rows on screen. A new entry also needs its own Define call in
// MostraResposta, or its field stays blank.
constexpr CampoEmitente kEmitente[] = {{"EdtCliente", "Cliente"},
                                       {"MskCPFCNPJ", "CPF/CNPJ"},
                                       {"EdtRG", "RG"},
                                       {"MskDtNascimento", "Data de nascimento"},
                                       {"EdtEndereco", "Endereço"},
                                       {"EdtComplemento", "Complemento"},
                                       {"EdtBairro", "Bairro"},
                                       {"EdtCidade", "Cidade"},
                                       {"EdtEstado", "Estado"},
                                       {"EdtCEP", "CEP"},
                                       {"EdtTelefone", "Telefone"}};

// Counters are indexed from 0 but named from 1: index 0 is EdtContador1. Builder and filler both
// take the name from here, so they cannot drift apart.
QString NomeContador(int i)
{
    return QStringLiteral("EdtContador%1").arg(i + 1);
}

// findChild searches the whole tree, so it reaches fields that the layouts have moved into the
// inner panels. A name that matches nothing is passed over silently: a misspelling shows up only
// as a blank field.
void Define(QWidget* pai, const char* nome, const QString& texto)
{
    if (auto* campo = pai->findChild<QLineEdit*>(QLatin1String(nome)))
        campo->setText(texto);
}

// A line edit that is never shown does the formatting through its input mask. Person type "2" gets
// the 14-digit CNPJ mask and any other value the 11-digit CPF one: 12345678901 becomes
// 123.456.789-01, and with type "2" 12345678000190 becomes 12.345.678/0001-90.
QString ComMascara(const QString& digitos, const QString& tipoPessoa)
{
    QLineEdit formatador;
    formatador.setInputMask(tipoPessoa == QLatin1String("2") ? QStringLiteral("99.999.999/9999-99;_")
                                                             : QStringLiteral("999.999.999-99;_"));
    formatador.setText(digitos);
    return formatador.text();
}

} // namespace

TFRespostaConsultaChequeCDL::TFRespostaConsultaChequeCDL(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FRespostaConsultaChequeCDL"));
    setWindowTitle(QStringLiteral("Resultado da Consulta de Cheque CDL"));
    auto* layout = new QVBoxLayout(this);
    // The protocol and the guarantee sit under the issuer, beside the counters' column: one
    // row below all of them would push the buttons off a 768-line screen.
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(MontaEmitente());
    esquerda->addWidget(MontaProtocolo());
    esquerda->addStretch();
    auto* colunas = new QHBoxLayout;
    colunas->addLayout(esquerda);
    colunas->addWidget(MontaContadores());
    layout->addLayout(colunas);
    auto* botoes = new QHBoxLayout;
    QPushButton* ok = NovoBotao(this, "BtOk", QStringLiteral("F4-O&k"));
    QPushButton* cancelar = NovoBotao(this, "BtCancelar", QStringLiteral("F5-Cancelar"));
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The field starts as a child of the dialog and moves to the panel whose layout receives it. All
// of them are read-only, as the answer is only for viewing.
QLineEdit* TFRespostaConsultaChequeCDL::Campo(const char* nome, bool alinhaDireita)
{
    QLineEdit* campo = NovoCampo(this, nome);
    campo->setReadOnly(true);
    if (alinhaDireita)
        campo->setAlignment(Qt::AlignRight);
    return campo;
}

QWidget* TFRespostaConsultaChequeCDL::MontaEmitente()
{
    auto* grupo = new QWidget(this);
    auto* formulario = new QFormLayout(grupo);
    for (const CampoEmitente& c : kEmitente) {
        QLineEdit* campo = Campo(c.nome);
        campo->setMinimumWidth(320); // a name or address of 60 characters reads whole
        formulario->addRow(QString::fromUtf8(c.rotulo), campo);
    }
    return grupo;
}

QWidget* TFRespostaConsultaChequeCDL::MontaContadores()
{
    auto* grupo = new QWidget(this);
    auto* grade = new QGridLayout(grupo);
    for (int i = 0; i < cdl::kNumContadores; ++i) {
        auto* rotulo = new QLabel(QString::fromUtf8(cdl::kContadores[static_cast<size_t>(i)].rotulo), grupo);
        // The first counter's label is kept because MostraResposta may highlight it; it must
        // remain the label of Contadores[0].
        if (i == 0) {
            rotulo->setObjectName(QStringLiteral("LbTotalSPC"));
            LbTotalSPC = rotulo;
        }
        grade->addWidget(rotulo, i, 0);
        // The temporary byte array lives until the end of this statement, so the pointer is valid
        // during the call; keeping constData() in a variable for later use would leave it
        // dangling.
        QLineEdit* contador = Campo(NomeContador(i).toLatin1().constData(), true);
        contador->setFixedWidth(70);
        grade->addWidget(contador, i, 1);
    }
    return grupo;
}

// Protocol, date and time of the answer come first, with the cheque guarantee in a box of its own
// below them. The numbers are right-aligned, the date and time are not.
QWidget* TFRespostaConsultaChequeCDL::MontaProtocolo()
{
    auto* painel = new QWidget(this);
    auto* linha = new QVBoxLayout(painel);
    auto* dados = new QFormLayout;
    dados->addRow(QStringLiteral("Número do protocolo:"), Campo("EdtNumeroProtocolo", true));
    dados->addRow(QStringLiteral("Data da resposta:"), Campo("MskDataResposta"));
    dados->addRow(QStringLiteral("Hora da resposta:"), Campo("MskHoraResposta"));
    auto* garantia = new QGroupBox(QStringLiteral(" Garantia de Cheque "), painel);
    auto* formulario = new QFormLayout(garantia);
    formulario->addRow(QStringLiteral("Valor Garantido :"), Campo("EdtValorGarantido", true));
    formulario->addRow(QStringLiteral("Número da Autorização :"), Campo("EdtNumAutorizacao", true));
    linha->addLayout(dados);
    linha->addWidget(garantia);
    return painel;
}

bool TFRespostaConsultaChequeCDL::MostraResposta(const TRespostaConsultaChequeCDL& r, TCheque& cheque)
{
    Define(this, "EdtCliente", r.Cliente);
    // The person type must come from the same answer as the number, since it alone picks the mask.
    Define(this, "MskCPFCNPJ", ComMascara(r.CpfCnpj, r.TipoPessoa));
    Define(this, "EdtRG", r.RG);
    Define(this, "MskDtNascimento", r.DataNascimento);
    Define(this, "EdtEndereco", r.Endereco);
    Define(this, "EdtComplemento", r.Complemento);
    Define(this, "EdtBairro", r.Bairro);
    Define(this, "EdtCidade", r.Cidade);
    Define(this, "EdtEstado", r.Estado);
    Define(this, "EdtCEP", r.CEP);
    Define(this, "EdtTelefone", r.Telefone);
    for (int i = 0; i < cdl::kNumContadores; ++i)
        Define(this, NomeContador(i).toLatin1().constData(),
               cdl::FormataContador(r.Contadores[static_cast<size_t>(i)]));
    // Only the first counter decides the highlight; the label turns bold and red when SpcDestacado
    // says so.
    if (cdl::SpcDestacado(r.Contadores[0]))
        LbTotalSPC->setStyleSheet(QStringLiteral("font-weight: bold; color: red;"));
    Define(this, "EdtNumeroProtocolo", cdl::FormataProtocolo(r.Protocolo));
    // The cheque gets the protocol as received, not the formatted text on screen. This happens
    // before exec(), so the cheque keeps it even when the operator then cancels.
    cheque.SetProtocoloCDL(r.Protocolo);
    Define(this, "MskDataResposta", r.DataResposta);
    Define(this, "MskHoraResposta", r.HoraResposta);
    Define(this, "EdtValorGarantido", cdl::FormataValorGarantido(r.ValorGarantido));
    Define(this, "EdtNumAutorizacao", cdl::FormataAutorizacao(r.NumAutorizacao));
    // With the focus on OK, the operator can accept at once from the keyboard.
    if (QPushButton* ok = findChild<QPushButton*>(QStringLiteral("BtOk")))
        ok->setFocus();
    return exec() == QDialog::Accepted;
}

// The button captions only mention F4 and F5; the keys work because they are handled here.
// Accepting needs no check, as nothing on the dialog can be edited, and Esc counts as F5.
void TFRespostaConsultaChequeCDL::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F4:
        accept();
        return;
    case Qt::Key_F5:
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}
