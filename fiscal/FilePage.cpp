/*
 * Writes a text index of a printed report, with markers around each page and one entry per line.
 * Abre starts the file, RegistraLinha adds entries in printing order and Encerra closes the last
 * page. The last page number, kept between calls, tells when a marker is due.
 */
#include "fiscal/FilePage.h"

#include "platform/CodePage.h"

bool TFilePage::Abre()
{
    arquivo_.close();
    arquivo_.setFileName(nome_);
    QFile::remove(nome_);
    ultimaPagina_ = 0;
    ultimaLinha_ = 0;
    desativado_ = !arquivo_.open(QIODevice::WriteOnly | QIODevice::Truncate);
    return !desativado_;
}

void TFilePage::Escreve(const QString& linha)
{
    arquivo_.write(plataforma::ParaCp1252Substituindo(linha) + "\r\n");
}

void TFilePage::RegistraLinha(int pagina, int linha, const QString& texto)
{
    if (desativado_)
        return;
    if (pagina <= 1 && linha <= 1) {
        ultimaPagina_ = 0;
        ultimaLinha_ = 0;
    }
    // Going from page 1 to 2 writes "[Pag1 FIM]" and then "[Pag2 INICIO]"; the closing number is
    // pagina - 1, so pages are expected to advance by one.
    if (pagina != ultimaPagina_) {
        if (ultimaPagina_ > 0)
            Escreve(QStringLiteral("[Pag%1 FIM]").arg(pagina - 1));
        Escreve(QStringLiteral("[Pag%1 INICIO]").arg(pagina));
    }
    Escreve(QStringLiteral("[Pag%1,Lin%2]=").arg(pagina).arg(linha) + texto);
    ultimaPagina_ = pagina;
    ultimaLinha_ = linha;
}

void TFilePage::FechaPagina()
{
    if (!desativado_)
        arquivo_.flush();
}

void TFilePage::Encerra()
{
    if (desativado_ || !arquivo_.isOpen())
        return;
    // RegistraLinha ends a page only when the next one starts, so the last page gets its end
    // marker here.
    if (ultimaPagina_ > 0)
        Escreve(QStringLiteral("[Pag%1 FIM]").arg(ultimaPagina_));
    arquivo_.close();
}

void TFilePage::Apaga()
{
    arquivo_.close();
    QFile::remove(nome_);
}
