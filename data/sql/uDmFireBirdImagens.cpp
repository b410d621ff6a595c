// Pictures kept in the register: the product photo and the sale screen's background.
// A stored picture is a bitmap or, in newer registers, a JPEG image.
#include "data/sql/uDmFireBird.h"

#include "core/config/Mensagem.h"

#include <QtGui/QImage>

namespace {

bool Decodifica(const QByteArray& bytes)
{
    return !QImage::fromData(bytes, "BMP").isNull() || !QImage::fromData(bytes, "JPG").isNull();
}

// The picture's bytes when they decode; otherwise the operator is told and nothing is kept.
bool Carrega(const QByteArray& coluna, QByteArray& imagem)
{
    imagem.clear();
    if (Decodifica(coluna)) {
        imagem = coluna;
        return true;
    }
    MostraMensagem(QStringLiteral("A Foto não pode ser Carregada!!"), mtAlerta, mbOk);
    return false;
}

} // namespace

bool TDmFireBird::CarregaFotoProduto(const QString& codProd, QByteArray& foto)
{
    foto.clear();
    auto q = CriaQuery(QStringLiteral("Select\nFoto\nFrom\nProdImg\nWhere\nCodProd = :PCodProd"));
    q->DefineTexto(QStringLiteral("PCodProd"), codProd);
    q->Abre();
    if (q->Eof() || q->CampoPorNome(QStringLiteral("Foto")).Nulo())
        return false;
    return Carrega(q->CampoPorNome(QStringLiteral("Foto")).Bytes(), foto);
}

void TDmFireBird::CarregaImagemFundo(QByteArray& imagem)
{
    auto q = CriaQuery(QStringLiteral("select imagem from imagemfundo where usuario = 'VORPANEECF'"));
    q->Abre();
    if (q->Eof() || q->CampoPorNome(QStringLiteral("imagem")).Nulo())
        return;
    Carrega(q->CampoPorNome(QStringLiteral("imagem")).Bytes(), imagem);
}
