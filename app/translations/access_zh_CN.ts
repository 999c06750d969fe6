<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AccessMessages</name>
    <message>
        <source>Password error! Please try again!</source>
        <translation>口令错误！ 请重试！</translation>
    </message>
    <message>
        <source>Warning</source>
        <comment>new passwords differ</comment>
        <translation>警告</translation>
    </message>
    <message>
        <source>New passwords error, Please try again!</source>
        <translation>新密码输入不一致, 请重新输入</translation>
    </message>
    <message>
        <source>Warning</source>
        <comment>exit question</comment>
        <translation>警  告</translation>
    </message>
    <message>
        <source>Do you make sure to exit?</source>
        <translation>你确信退出吗？</translation>
    </message>
    <message>
        <source>Error</source>
        <comment>file</comment>
        <translation>错误</translation>
    </message>
    <message>
        <source>The password file %1 cannot be created: %2.
Passwords cannot be changed until the program folder can be written.</source>
        <translation>无法创建密码文件 %1：%2。
在程序文件夹可以写入之前无法修改口令。</translation>
    </message>
    <message>
        <source>The password file %1 cannot be read: %2.
Only the superuser passwords are accepted until it can be read.</source>
        <translation>无法读取密码文件 %1：%2。
在该文件可以读取之前只接受超级用户口令。</translation>
    </message>
    <message>
        <source>The setup log %1 could not be updated: %2.</source>
        <translation>无法更新安装日志 %1：%2。</translation>
    </message>
    <message>
        <source>A password may hold up to 16 letters, digits and printable ASCII signs.
The password has not been changed.</source>
        <translation>口令最多 16 个字符，只能使用字母、数字和可打印的 ASCII 符号。
口令未修改。</translation>
    </message>
    <message>
        <source>The password file %1 cannot be read: %2.
The password has not been changed.</source>
        <translation>无法读取密码文件 %1：%2。
口令未修改。</translation>
    </message>
    <message>
        <source>The password file %1 cannot be written: %2.
The password has not been changed; the old passwords stay in force.</source>
        <translation>无法写入密码文件 %1：%2。
口令未修改，原有口令仍然有效。</translation>
    </message>
    <message>
        <source>operator</source>
        <translation>操作员</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>技术员</translation>
    </message>
    <message>
        <source>Engineer</source>
        <translation>工程师</translation>
    </message>
    <message>
        <source>Superuser</source>
        <translation>超级用户</translation>
    </message>
    <message>
        <source>The settings file %1 cannot be read: %2.
The superuser passwords (levels 4 and 5) are not accepted until it is mended; levels 1 to 3 are not affected.</source>
        <translation>无法读取设置文件 %1：%2。
在修复该文件之前，超级用户口令（4级和5级）不被接受；1至3级不受影响。</translation>
    </message>
    <message>
        <source>Operator</source>
        <comment>password level</comment>
        <translation>操作员</translation>
    </message>
    <message>
        <source>Technician</source>
        <comment>password level</comment>
        <translation>技术员</translation>
    </message>
    <message>
        <source>Engineer</source>
        <comment>password level</comment>
        <translation>工程师</translation>
    </message>
    <message>
        <source>No password is set for: %1. An empty password logs in as %2.</source>
        <extracomment>%1 lists the levels without a password, %2 is the highest of them</extracomment>
        <translation>以下级别尚未设置口令：%1。空口令即可以%2身份登录。</translation>
    </message>
    <message>
        <source>, </source>
        <comment>list of levels</comment>
        <translation>、</translation>
    </message>
    <message>
        <source>Passwords</source>
        <translation>口令</translation>
    </message>
    <message>
        <source>The settings file %1 held the superuser password hashes where other users could read them.
It is now readable by its owner only.</source>
        <translation>设置文件 %1 中的超级用户口令散列值曾可被其他用户读取。
现在只有其所有者可以读取该文件。</translation>
    </message>
</context>
<context>
    <name>AccessStore</name>
    <message>
        <source>its [%1] group cannot be read: %2</source>
        <translation>无法读取其中的 [%1] 组：%2</translation>
    </message>
    <message>
        <source>its key %1 in [%2] is not a password hash</source>
        <translation>其中 [%2] 组的键 %1 不是口令散列值</translation>
    </message>
    <message>
        <source>only levels 4 and 5 have superuser passwords</source>
        <translation>只有4级和5级有超级用户口令</translation>
    </message>
    <message>
        <source>other users can read the superuser password hashes it holds, and it cannot be made readable by its owner only: %1</source>
        <translation>其他用户可以读取其中的超级用户口令散列值，且无法使其仅限所有者读取：%1</translation>
    </message>
    <message>
        <source>its group [%1] is not [%2], where the superuser passwords are kept</source>
        <translation>其中的组 [%1] 不是保存超级用户口令的 [%2] 组</translation>
    </message>
    <message>
        <source>its key %1 in [%2] is neither %3 nor %4</source>
        <translation>其中 [%2] 组的键 %1 既不是 %3 也不是 %4</translation>
    </message>
    <message>
        <source>its key %1 in [%2] is empty</source>
        <translation>其中 [%2] 组的键 %1 为空</translation>
    </message>
</context>
<context>
    <name>qdx::FrmAccess</name>
    <message>
        <source>Security Access</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>模块</translation>
    </message>
    <message>
        <source>Enter password:</source>
        <translation>输入口令：</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;EXIT</source>
        <translation>退出(&amp;E)</translation>
    </message>
</context>
<context>
    <name>qdx::FrmPassword</name>
    <message>
        <source>Change Password</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <source>Enter new password:</source>
        <translation>输入新密码</translation>
    </message>
    <message>
        <source>Re-Enter new password:</source>
        <translation>再次输入新密码</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancer</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
