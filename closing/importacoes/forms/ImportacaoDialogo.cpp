/*
 * Builds the widgets that the import dialogs share and runs the handover of a loaded quote or
 * order to the sale queue. The constructor creates the common fields without a layout; MontaCarga
 * places them in a grid, and Monta sets that grid above the buttons. Whether the company field is
 * hidden decides both where Empresa reads the code and whether ValidaEmpresa checks anything.
 * While EntregaEAguarda waits, importando_ makes done and closeEvent refuse to close, so it has to
 * be cleared before the final accept.
 */
#include "closing/importacoes/forms/ImportacaoDialogo.h"

#include "closing/importacoes/ImportacaoFila.h"
#include "closing/kit/forms/CodeLookupWidget.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classProduto.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

QLineEdit* NovoCampoExibicao(QWidget* pai, const char* nome)
{
    QLineEdit* campo = NovoCampo(pai, nome);
    campo->setReadOnly(true);
    campo->setFocusPolicy(Qt::NoFocus);
    return campo;
}

TImportacaoDialogo::TImportacaoDialogo(QWidget* parent) : PosDialog(parent)
{
    // -1 is no Qt key code, so no key is set for OK here; F4 reaches btOk through eventFilter
    // instead.
    DefineTeclaOk(-1);
    LbEmpresa = new QLabel(QStringLiteral("Empresa:"), this);
    LbEmpresa->setObjectName(QStringLiteral("LbEmpresa"));
    CodEmpresa = NovoCampo(this, "CodEmpresa", 2);
    CampoMaiusculo(CodEmpresa);
    MostraEmpresa = new QComboBox(this);
    MostraEmpresa->setObjectName(QStringLiteral("MostraEmpresa"));
    CodPrazo = NovoCampoExibicao(this, "CodPrazo");
    MostraPrazoLista = new QComboBox(this);
    MostraPrazoLista->setObjectName(QStringLiteral("MostraPrazo"));
    MostraPrazoLista->setEnabled(false);
    LbMostraProd = new QLabel(QStringLiteral("Grupos Produtos:"), this);
    LbMostraProd->setObjectName(QStringLiteral("LbMostraProd"));
    MostraGruposCampo = NovoCampoExibicao(this, "MostraGrupos");
    btOk = NovoBotao(this, "btOk", QStringLiteral("F4 - &Ok"));
    btCanc = NovoBotao(this, "btCanc", QStringLiteral("C&ancelar"));

    TDmPdvFisc& banco = *DmPdvFisc();
    empresas_ = new CodeLookupWidget(CodEmpresa, MostraEmpresa);
    empresas_->Configura(banco.ConfiguraLookupEmpresas());
    prazos_ = new CodeLookupWidget(CodPrazo, MostraPrazoLista);
    prazos_->Configura(banco.ConfiguraLookupCondPag());
    // With one company or none there is nothing to choose: the fields are hidden, CodEmpresa stays
    // empty and Empresa answers the configured code.
    if (empresas_->Logica().Linhas().size() > 1) {
        CodEmpresa->setText(ControlePDV()->GetCodEmpresa());
    } else {
        LbEmpresa->hide();
        CodEmpresa->hide();
        MostraEmpresa->hide();
    }
    MostraGrupos(QString());
    DefineVerificacao(CodEmpresa, [this] { return ValidaEmpresa(); });
}

void TImportacaoDialogo::DefineEspera(ITemporizadorEspera* temporizador, TLimiteEspera limite)
{
    // Null goes back to the dialog's own timer. A timer passed in is only pointed to, so it must
    // live as long as the dialog may wait with it.
    temporizador_ = temporizador ? temporizador : &temporizadorReal_;
    limite_ = limite;
}

bool TImportacaoDialogo::ValidaEmpresa()
{
    // isHidden looks at the field's own hide call. isVisible would also be false whenever the
    // dialog itself is not on screen, and the check would then be skipped.
    if (CodEmpresa->isHidden())
        return true;
    const QString codigo = CodEmpresa->text().trimmed();
    // An empty code goes to the lookup's Enter, and this check still fails, without a message.
    if (codigo.isEmpty()) {
        empresas_->Enter();
        return false;
    }
    // The padding comes before the lookup is asked, so "5" is judged as "05". A negative Atual
    // means that no company row matches.
    CodEmpresa->setText(Funcoes()->PreencheZeros(codigo, 2));
    if (empresas_->Logica().Atual() >= 0)
        return true;
    MostraMensagem(QStringLiteral("Codigo não encontrado!"), mtAlerta);
    CodEmpresa->setFocus();
    return false;
}

QString TImportacaoDialogo::Empresa() const
{
    // The field's text is returned as it stands: "5" becomes "05" only once ValidaEmpresa has run.
    return CodEmpresa->isHidden() ? ControlePDV()->GetCodEmpresa() : CodEmpresa->text();
}

bool TImportacaoDialogo::BancoSql()
{
    // The comparison ignores case, and whatever is not "DBF" counts as SQL, an empty setting
    // included.
    return ParamsEcf()->Conexao.DATABASE.toUpper() != QLatin1String("DBF");
}

TImportacaoDialogo::CamposCarga TImportacaoDialogo::NovosCamposCarga(const char* data, const char* cliente,
                                                                     const char* total)
{
    CamposCarga carga;
    carga.data = NovoCampoExibicao(this, data);
    carga.cliente = NovoCampoExibicao(this, cliente);
    carga.total = NovoCampoExibicao(this, total);
    carga.total->setAlignment(Qt::AlignRight);
    carga.rotuloItens = Rotulo(QStringLiteral("Núm. de Itens:"));
    carga.rotuloItens->setObjectName(QStringLiteral("LbNumItens"));
    carga.itens = NovoCampoExibicao(this, "NumeroItens");
    return carga;
}

int TImportacaoDialogo::MontaCarga(QGridLayout* grade, int linha, const QString& rotuloNumero, QLineEdit* numero,
                                   const CamposCarga& carga)
{
    // linha moves on after the last widget of each row: starting at 0, rows 0 to 4 are filled and
    // 5 is returned.
    grade->addWidget(Rotulo(rotuloNumero), linha, 0);
    grade->addWidget(numero, linha, 1);
    grade->addWidget(Rotulo(QStringLiteral("Data:")), linha, 2);
    grade->addWidget(carga.data, linha++, 3);
    grade->addWidget(Rotulo(QStringLiteral("Cliente:")), linha, 0);
    grade->addWidget(carga.cliente, linha++, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Total:")), linha, 0);
    grade->addWidget(carga.total, linha, 1);
    grade->addWidget(carga.rotuloItens, linha, 2);
    grade->addWidget(carga.itens, linha++, 3);
    grade->addWidget(Rotulo(QStringLiteral("Prazo:")), linha, 0);
    grade->addWidget(CodPrazo, linha, 1);
    grade->addWidget(MostraPrazoLista, linha++, 2, 1, 2);
    grade->addWidget(LbMostraProd, linha, 0);
    grade->addWidget(MostraGruposCampo, linha++, 1, 1, 3);
    return linha;
}

void TImportacaoDialogo::LimpaTotais(const CamposCarga& carga)
{
    // The date and the customer stay as they are; a caller that wants them blank clears them
    // itself.
    MostraPrazo(QString());
    carga.total->clear();
    carga.itens->clear();
    MostraGrupos(QString());
}

void TImportacaoDialogo::Monta(QGridLayout* campos)
{
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btOk);
    botoes->addWidget(btCanc);
    // Constructing the layout with this installs it on the dialog. Qt accepts one layout per
    // widget, so Monta is to be called once.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
}

QLabel* TImportacaoDialogo::Rotulo(const QString& texto)
{
    return new QLabel(texto, this);
}

void TImportacaoDialogo::MostraPrazo(const QString& codigo)
{
    CodPrazo->setText(codigo);
}

void TImportacaoDialogo::MostraGrupos(const QString& grupos)
{
    MostraGruposCampo->setText(grupos);
    MostraGruposCampo->setVisible(!grupos.isEmpty());
    LbMostraProd->setVisible(!grupos.isEmpty());
}

void TImportacaoDialogo::EntregaEAguarda(TColProdutos& itens, int statusImportando, int statusImportado)
{
    // Counted before EntregaItensFila receives the list, which it may modify, so the wait compares
    // with what was handed over.
    const int esperados = itens.NumeroItens();
    importando_ = true;
    {
        // The guard clears the flag even when the delivery or the wait throws. The inner block
        // must end before accept, because accept goes through done, which would ignore it while
        // importando_ is set.
        const auto fim = qScopeGuard([this] { importando_ = false; });
        hide();
        EntregaItensFila(itens, statusImportando);
        ConfereItensImportados(esperados, statusImportado, *temporizador_, limite_);
    }
    accept();
}

void TImportacaoDialogo::done(int resultado)
{
    // Escape and the cancel button's reject also arrive here, so this one test stops them all
    // during the wait.
    if (importando_)
        return;
    PosDialog::done(resultado);
}

void TImportacaoDialogo::closeEvent(QCloseEvent* evento)
{
    if (importando_) {
        evento->ignore();
        return;
    }
    PosDialog::closeEvent(evento);
}

bool TImportacaoDialogo::eventFilter(QObject* alvo, QEvent* evento)
{
    // The window test limits this to keys sent to widgets of this dialog. The key is consumed even
    // when btOk is disabled, so the base never gets an F4 meant for the import.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F4
        && alvo->isWidgetType() && static_cast<QWidget*>(alvo)->window() == this) {
        if (btOk->isEnabled())
            btOk->click();
        return true;
    }
    return PosDialog::eventFilter(alvo, evento);
}
