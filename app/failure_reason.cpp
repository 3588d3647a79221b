/*
 * Turns a failed database statement, or a row changed by another user, into the sentence shown to
 * the user. The failure overloads end in one function: the cause is classified from the text or
 * handed in, a column's missing table name is looked up where possible, and the cause then picks
 * the sentence. Stale rows take a separate path that reads only the StaleRow and needs no
 * transaction.
 */
#include "app/failure_reason.h"

#include "runtime/db/transaction.h"
#include "runtime/text/clean_text.h"
#include "runtime/text/strings.h"
#include "schema/schema.h"

namespace orv {

namespace {

// Appended straight after a sentence that already ends in its own full stop, so it needs no
// separator.
const QString kRunInitdb = QStringLiteral("请运行 scripts/initdb 补建缺少的数据表和列。");

QString reason(DbFailure why, const QString& text, const QString& column_table) {
    const MissingName missing = missing_name(text);
    switch (why) {
    case DbFailure::Duplicate: return QStringLiteral("名称重复:要保存的名称已经存在。");
    case DbFailure::ReadOnly: return QStringLiteral("数据库是只读的,不能写入。");
    case DbFailure::Locked: return QStringLiteral("数据库正被另一个程序使用,请稍后再试。");
    case DbFailure::DiskFull: return QStringLiteral("磁盘已满,数据库无法写入。");
    case DbFailure::ConnectionLost: return QStringLiteral("与数据库的连接已断开,也无法重新连接,请稍后再试。");
    case DbFailure::MissingValue: return QStringLiteral("有必须填写的内容是空的。");
    case DbFailure::Constraint: return QStringLiteral("要保存的数据不符合数据表的规定。");
    case DbFailure::Conflict: return QStringLiteral("另一个用户同时保存了这些数据,请稍后再试。");
    case DbFailure::TooManyConnections:
        return QStringLiteral("数据库服务器的连接数已满,请稍后再试,或请管理员提高服务器允许的连接数。");
    case DbFailure::MissingTable:
        return QStringLiteral("数据表%1不存在。").arg(quoted(missing.table)) + kRunInitdb;
    case DbFailure::MissingColumn: {
        // The table named by the text wins over the looked-up one. With neither, the message names
        // the column alone.
        const QString table = missing.table.isEmpty() ? column_table : missing.table;
        if (table.isEmpty()) return QStringLiteral("数据库的数据表缺少列%1。").arg(quoted(missing.column)) + kRunInitdb;
        // The two-argument arg fills both places in one pass, so a "%2" inside a table name is not
        // taken for a placeholder.
        return QStringLiteral("数据表%1缺少列%2。").arg(quoted(table), quoted(missing.column)) + kRunInitdb;
    }
    case DbFailure::WrongType: return QStringLiteral("有数据的类型与数据表中所在列的类型不符(例如整数列中的文字)。");
    case DbFailure::OutOfRange: return QStringLiteral("有数据超出了数据表中所在列的范围(数字太大或文字太长)。");
    case DbFailure::NoRights: {
        const QString table = denied_name(text);
        if (table.isEmpty()) return QStringLiteral("本程序的数据库用户没有权限使用要用的数据表,请数据库管理员授予读写权限。");
        return QStringLiteral("本程序的数据库用户没有权限使用数据表%1,请数据库管理员授予它读写这个数据表的权限。").arg(quoted(table));
    }
    case DbFailure::RowChanged:
        return QStringLiteral("要保存的行在本窗口读取之后已被另一个用户修改或删除,本次没有保存任何数据。");
    // Both causes leave the switch for the general sentences below, which depend only on whether
    // there is any text.
    case DbFailure::None:
    case DbFailure::Other: break;
    }
    if (text.trimmed().isEmpty()) return QStringLiteral("数据库没有说明原因。");
    return QStringLiteral("数据库报告了一个本程序不认识的错误,详细内容已写入程序日志(orvane.db)。");
}

}  // namespace

QString failure_reason(const QString& text) { return reason(classify_failure(text), text, QString()); }

QString failure_reason(Transaction& tr, const QString& text) {
    // The stored cause belongs to the last failure only, so it is used just when the text is the
    // same; any other text is classified by itself.
    return failure_reason(tr, text, text == tr.last_failure() ? tr.last_failure_cause() : classify_failure(text));
}

QString failure_reason(Transaction& tr, const QString& text, DbFailure why) {
    const MissingName missing = missing_name(text);
    QString table;
    if (why == DbFailure::MissingColumn && missing.table.isEmpty()) {
        // The text names the column only: the schema's table that the database holds without it.
        const QStringList tables = tables_lacking(tr, missing.column);
        // Only a single candidate is accepted. If two tables lack the column, the text cannot tell
        // which one failed, so the name stays empty rather than risk a wrong one.
        if (tables.size() == 1) table = tables.front();
    }
    return reason(why, text, table);
}

QString stale_reason(const DataStore::StaleRow& stale) {
    switch (stale.kind) {
    case DataStore::StaleRow::Kind::List:
        // One arg call fills both %1 places, as it replaces every occurrence of the
        // lowest-numbered marker.
        return QStringLiteral("%1在本窗口读取之后已被另一个用户修改,表格的各列已经不再对应原来的项目,本次没有保存任何数据。"
                              "请关闭窗口再重新打开,按修改后的%1再改。")
            .arg(stale.name);
    case DataStore::StaleRow::Kind::Owner:
        return QStringLiteral("课程表%1已被另一个用户删除(或改名),本次没有保存任何数据。请关闭窗口,选择现有的课程表再输入。")
            .arg(quoted(stale.name));
    // Only this kind goes on to the deleted test below; the other two have returned.
    case DataStore::StaleRow::Kind::Row: break;
    }
    if (stale.deleted)
        return QStringLiteral("%1已被另一个用户删除(在本窗口读取之后),本次没有保存任何数据。"
                              "可以在本窗口删除这一行,再保存其余的修改。")
            .arg(quoted(stale.name));
    return QStringLiteral("%1已被另一个用户修改(在本窗口读取之后),为了不覆盖对方的修改,本次没有保存任何数据。"
                          "请关闭窗口再重新打开,看过对方的修改后再改。")
        .arg(quoted(stale.name));
}

}  // namespace orv
