// The import of a DAV file, from F9 or the automatic timer.
#include "core/tela/TeclasFuncao.h"

#include "core/config/Mensagem.h"
#include "core/controle/Dialogos.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

// A name that fails its import takes the extension ARP, so it is not offered again; a name
// without extension gains ".ARP" instead of losing its last letters.
QString NomeDavReprovado(const QString& arquivo)
{
    const QFileInfo info(arquivo);
    if (info.suffix().isEmpty())
        return arquivo + QStringLiteral(".ARP");
    return arquivo.left(arquivo.size() - info.suffix().size()) + QStringLiteral("ARP");
}

void TTeclasFuncao::RenomeiaDavReprovado(const QString& arquivo)
{
    const QString novo = NomeDavReprovado(arquivo);
    const QString reprovado = QStringLiteral("O DAV ") + arquivo + QStringLiteral(" foi reprovado na importação\r");
    QFile origem(arquivo);
    if (!QFile::exists(novo) && origem.rename(novo)) {
        MostraMensagem(reprovado + QStringLiteral("e foi renomeado para ") + novo + QLatin1Char('.'), mtAlerta);
        return;
    }
    davsNaoRenomeados_ << arquivo;
    MostraMensagem(reprovado + QStringLiteral("e não pôde ser renomeado para ") + novo + QStringLiteral(": ")
                       + (QFile::exists(novo) ? QStringLiteral("o arquivo já existe") : origem.errorString())
                       + QStringLiteral(".\rEle não será importado outra vez nesta execução."),
                   mtAlerta);
}

bool TTeclasFuncao::ImportaDAV(bool automatico)
{
    const QString arquivo = Dialogos::ListaArquivosDAV.Abre(automatico, davsNaoRenomeados_);
    QCoreApplication::processEvents();
    if (arquivo.isEmpty() || davsNaoRenomeados_.contains(arquivo))
        return false;
    if (!Dialogos::ValidaArquivoDAV.Abre(arquivo))
        return false;
    MensagemStatus(12);
    if (!Dialogos::ImportaArquivoDAV.Abre(arquivo)) {
        RenomeiaDavReprovado(arquivo);
        MensagemStatus(0);
        return false;
    }
    tela_.DesabilitaEntrada();
    MensagemStatus(12);
    tela_.IniciaTimerDocAuxVenda();
    tela_.EscondeFoto();
    QCoreApplication::processEvents();
    return true;
}
