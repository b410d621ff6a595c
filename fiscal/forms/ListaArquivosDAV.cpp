/*
 * Lets the operator pick one file name from a list, and connects this picker and other DAV dialogs
 * and actions to the hooks in Dialogos. OK, Enter on the list and activating an item all lead to
 * Ok, with PodeConfirmar as the condition for confirming. The caller then gets a row number, not a
 * name, so the list must keep the order of the names it was given.
 */
#include "fiscal/forms/ListaArquivosDAV.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Mensagem.h"
#include "core/controle/Dialogos.h"
#include "fiscal/ImportaDAV.h"
#include "fiscal/ListaArquivosDAV.h"
#include "fiscal/forms/ImprimeDAVImpFiscal.h"
#include "fiscal/forms/PFPreview.h"
#include "fiscal/forms/RelMovimentoECFDAV.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFListaArquivosDAV::TFListaArquivosDAV(const QString& pasta, const QStringList& nomes, QWidget* parent)
    : PosDialog(parent)
{
    setObjectName(QStringLiteral("FListaArquivosDAV"));
    setWindowTitle(QStringLiteral("DAVs a serem importados"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Caminho dos arquivos"), this));
    EdtCaminho = NovoCampo(this, "EdtCaminho");
    // The folder is shown for information only; the operator cannot type another one.
    EdtCaminho->setReadOnly(true);
    EdtCaminho->setText(pasta);
    layout->addWidget(EdtCaminho);
    ListArquivos = new QListWidget(this);
    ListArquivos->setObjectName(QStringLiteral("ListArquivos"));
    ListArquivos->addItems(nomes);
    layout->addWidget(ListArquivos);
    BtOk = NovoBotao(this, "BtOk", QStringLiteral("&OK"));
    BtCancelar = NovoBotao(this, "BtCancelar", QStringLiteral("&Cancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtOk);
    botoes->addWidget(BtCancelar);
    layout->addLayout(botoes);
    connect(BtOk, &QPushButton::clicked, this, &PosDialog::Ok);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListArquivos, &QListWidget::itemActivated, this, &PosDialog::Ok);
    DefineAtalho(QLatin1Char('O'), [this] { Ok(); });
    DefineAtalho(QLatin1Char('C'), [this] { reject(); });
    ListArquivos->setFocus();
    resize(420, 320);
}

int TFListaArquivosDAV::Escolhido() const
{
    // The row counts from zero in the order of the names received: picking the third name gives 2.
    // The result is tested first because the list may still have a current row after a cancel.
    return result() == QDialog::Accepted ? ListArquivos->currentRow() : -1;
}

bool TFListaArquivosDAV::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && alvo == ListArquivos) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Confirms directly and consumes the key, so the list does not also act on it and
            // signal an activation for the same press.
            Ok();
            return true;
        }
    }
    return PosDialog::eventFilter(alvo, evento);
}

bool TFListaArquivosDAV::PodeConfirmar()
{
    // In Qt the current item and the selection are separate, so a row can be current without being
    // selected. Both are required, and an empty list, which has no current item, is refused as
    // well.
    if (ListArquivos->currentItem() && ListArquivos->currentItem()->isSelected())
        return true;
    MostraMensagem(QStringLiteral("Selecione um arquivo DAV!!!"), mtInformacao);
    return false;
}

void RegistraDialogosDAV()
{
    // The preview for text reports is registered along with the DAV hooks, so one call sets up the
    // whole group.
    RegistraPreviewPrintFast();
    Dialogos::RelMovimentoECFDAV.Registra([] {
        TFRelMovimentoECFDAV movimento;
        movimento.Executa();
    });
    Dialogos::ListaArquivosDAV.Registra([](bool automatico, const QStringList& ignorados) {
        // SelecionaArquivoDAV receives the dialog as a function: it supplies the folder and the
        // names, and gets back the chosen row or -1. The dialog exists only for the length of that
        // call.
        return SelecionaArquivoDAV(automatico, ignorados, [](const QString& pasta, const QStringList& nomes) {
            TFListaArquivosDAV lista(pasta, nomes);
            return lista.Executa() ? lista.Escolhido() : -1;
        });
    });
    // A new importer is made for each call, so no importer object is kept between validating a
    // file and importing it.
    Dialogos::ValidaArquivoDAV.Registra([](const QString& arquivo) { return TImportaDAV().ValidaArquivo(arquivo); });
    Dialogos::ImportaArquivoDAV.Registra([](const QString& arquivo) { return TImportaDAV().ImportaArquivo(arquivo); });
    Dialogos::ImprimeDAVImpFiscal.Registra([] {
        TFImprimeDAVImpFiscal dav;
        dav.Executa();
    });
}
